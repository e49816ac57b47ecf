/*
 * Lets the user try cell size, font step and colour scheme on a small live grid. The page owns the
 * channel set-up and the broadcasts behind that grid, while the data set with the schemes belongs
 * to the caller and may be null. The constructor copies the channels, makes the sample broadcasts,
 * hands both to the grid, lists the schemes and connects the controls last. From then on each
 * slider acts on the preview directly, whereas a scheme goes through the shared data set.
 */
#include "options/appearance/fra_colo.h"

#include <algorithm>
#include <cmath>

#include "foundation/listings/ch_setup.h"
#include "foundation/listings/tvd.h"
#include "foundation/settings/user.h"
#include "grid/browser/tv_browser.h"
#include "grid/colors/browser_data_set.h"
#include "grid/layouts/grid_drawing.h"
#include "options/parts/page_icon.h"
#include "ui/controls/custom_shape.h"
#include "ui/controls/enh_combo_box.h"
#include "ui/skin/gradient.h"
#include "ui/skin/skin_new.h"
#include "ui/window/dialog_parts.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

// Numbers of the texts that WindowText supplies for the samples. Zero is kept free, as
// AddSampleBroadcast takes it to mean no second text.
constexpr std::int32_t TextNight = 114120250, TextMorning = 114120251, TextNoon = 114120252, TextSample = 114120253;
constexpr int PreviewChannels = 3;

// A painter's palette.
QImage ColorsIcon() {
  return DrawPageIcon([](QPainter& Painter) {
    Painter.setPen(QPen(QColor(120, 80, 40), 1));
    Painter.setBrush(QColor(235, 205, 150));
    Painter.drawEllipse(2, 5, 28, 22);
    Painter.setPen(Qt::NoPen);
    const QColor paints[] = {QColor(220, 40, 40), QColor(40, 120, 220), QColor(60, 170, 60), QColor(240, 200, 30)};
    const QPoint spots[] = {{9, 11}, {16, 9}, {23, 12}, {22, 19}};
    for (int i = 0; i < 4; ++i) {
      Painter.setBrush(paints[i]);
      Painter.drawEllipse(spots[i], 3, 3);
    }
    Painter.setBrush(Qt::white);
    Painter.drawEllipse(QPoint(11, 19), 3, 3);
  });
}

// The range has to be set before the value, because QSlider clamps a value to its current range:
// with Qt's default of 0 to 99, a start of 100 would end up as 99.
QSlider* NewTrackBar(QWidget* Parent, const char* Name, int Min, int Max, int Start) {
  auto* bar = new QSlider(Qt::Horizontal, Parent);
  bar->setObjectName(Name);
  bar->setRange(Min, Max);
  bar->setValue(Start);
  return bar;
}

TCustomShape* NewBarShape(QWidget* Parent, const char* Name) {
  auto* shape = new TCustomShape(Parent);
  shape->setObjectName(Name);
  shape->SetShape(TShapeType::stRoundRect);
  shape->SetRoundSize(8);
  return shape;
}

int TextWidth(const QLabel* Label) { return Label->fontMetrics().horizontalAdvance(Label->text()); }

// A TDateTime counts days with the time of day as fraction, so rounding down gives midnight:
// 45000.6 becomes 45000.0.
TDateTime LocalToday() { return std::floor(TTVBrowser::Now()); }

}  // namespace

TfraColo::TfraColo(QWidget* Parent, TTVBrowserDataSet* DataSet, const TChSetup* Channels, const TUser* Settings)
    : TOptionPage(Parent, "fraColo", ColorsIcon()),
      dataSet_(DataSet),
      channels_(std::make_unique<TChSetup>()),
      preview_(std::make_unique<TVD>()) {
  // Sibling widgets stack in the order they are created, so each bar shape has to be made before
  // the slider that lies on it.
  Shape1 = NewBarShape(this, "Shape1");
  Shape1->setGeometry(120, 8, 322, 30);
  labRowSize = NewDialogLabel(this, "labRowSize", 114120200, {20, 13, 90, 20});
  trkCellScale = NewTrackBar(this, "trkCellScale", CellScaleMin, CellScaleMax, CellScaleStart);
  trkCellScale->setTickPosition(QSlider::TicksBelow);
  trkCellScale->setTickInterval(5);
  trkCellScale->setGeometry(121, 10, 319, 26);
  Label25 = NewDialogLabel(this, "Label25", 114720000, {120, 40, 40, 16});
  Label26 = NewDialogLabel(this, "Label26", 114720001, {220, 40, 40, 16});
  Label27 = NewDialogLabel(this, "Label27", 114720002, {320, 40, 40, 16});
  Label28 = NewDialogLabel(this, "Label28", 114720003, {400, 40, 40, 16});
  Shape2 = NewBarShape(this, "Shape2");
  Shape2->setGeometry(120, 62, 322, 30);
  labFontSize = NewDialogLabel(this, "labFontSize", 114120210, {20, 67, 90, 20});
  trkBwsFontSize = NewTrackBar(this, "trkBwsFontSize", FontStepMin, FontStepMax, 0);
  trkBwsFontSize->setTickPosition(QSlider::TicksBelow);
  trkBwsFontSize->setGeometry(121, 64, 319, 26);
  labschem = NewDialogLabel(this, "labschem", 114120220, {20, 107, 90, 20});
  boxColorStyle = new TEnhComboBox(this);
  boxColorStyle->setObjectName("boxColorStyle");
  boxColorStyle->SetStyle(TComboBoxStyle::csOwnerDrawFixed);
  boxColorStyle->setGeometry(121, 105, 260, 22);
  // Created before Browser so that it lies behind it. Browser is inset by 3 pixels on each side
  // (23 - 20 on the left, 441 - 438 on the right), which leaves the gradient visible as a frame.
  Gradient2 = new TGradient(this);
  Gradient2->setObjectName("Gradient2");
  Gradient2->SetHorizontal(false);
  Gradient2->setGeometry(20, 138, 421, 216);
  Browser = new TTVBrowser(this);
  Browser->setObjectName("Browser");
  Browser->setGeometry(23, 141, 415, 210);
  // A picture of the grid, not a grid to work in.
  Browser->setEnabled(false);
  Label28->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  // Without a set-up from the caller, channels_ stays as it was constructed.
  if (Channels) channels_->Assign(*Channels);
  // Every grouped channel in one group, so that the samples find channels whichever group is current.
  const TIntObjList& grouped = channels_->GetGroupedChannels();
  // A channel may be listed under several groups. The first occurrence counts and later ones are
  // skipped, so keys 5, 7, 5 become 5, 7.
  TIntObjList united;
  for (int i = 0; i < grouped.GetCount(); ++i)
    if (united.IndexOf(grouped.GetKey(i)) < 0) united.AddObject(grouped.GetKey(i), grouped.GetObject(i));
  // This changes the page's own copy, not the caller's set-up. It must come before BuildPreview,
  // which takes its channels from the current group.
  channels_->GetCurrentGroup()->Assign(united);

  const TDateTime today = LocalToday();
  BuildPreview(today);
  SetUpBrowser(today, Settings);
  FillSchemes();

  // Connected after the set-up, so the start values given to the sliders above don't reach the
  // handlers.
  connect(trkCellScale, &QSlider::valueChanged, this, [this] { trkCellScaleChange(); });
  connect(trkBwsFontSize, &QSlider::valueChanged, this, [this] { trkBwsFontSizeChange(); });
  connect(boxColorStyle, &QComboBox::activated, this, [this] { boxColorStyleChange(); });
}

TfraColo::~TfraColo() {
  // Browser is a child widget and is deleted by the QWidget base, after the members preview_ and
  // channels_ are gone. Detaching it here keeps it from holding pointers to destroyed data in
  // between.
  Browser->SetDataSources(nullptr, nullptr, nullptr);
}

// Gives each of the first channels, three at most, the same four broadcasts. With fewer channels
// the loop is shorter, and with none the preview stays empty.
void TfraColo::BuildPreview(TDateTime Today) {
  TIntObjList* group = channels_->GetCurrentGroup();
  const int count = std::min(group->GetCount(), PreviewChannels);
  for (int i = 0; i < count; ++i) {
    const std::int32_t channel = group->GetKey(i);
    // Start times are fractions of a day: (2 * 60 + 15) / 1440 = 135 / 1440 = 0.09375, which is
    // 02:15. The others begin at 07:00, 13:00 and 20:15.
    AddSampleBroadcast(channel, Today + (2 * 60 + 15) / 1440.0, TextNight, 0);
    AddSampleBroadcast(channel, Today + 7 / 24.0, TextMorning, 0);
    AddSampleBroadcast(channel, Today + 13 / 24.0, TextNoon, TextSample);
    AddSampleBroadcast(channel, Today + (20 * 60 + 15) / 1440.0, TextSample, TextSample);
  }
}

// Builds one broadcast from text numbers and hands its ownership to preview_. The texts are looked
// up now, in the language in force at this moment.
void TfraColo::AddSampleBroadcast(std::int32_t ChannelId, TDateTime Start, std::int32_t TitleText,
                                  std::int32_t SecondText) {
  auto dat = std::make_unique<TTVDat>();
  dat->ChannelId = ChannelId;
  dat->Kanum = channels_->GetKanumOf(ChannelId);
  dat->Start = Start;
  dat->Title = WindowText(TitleText);
  if (SecondText != 0) dat->ShortDescription = WindowText(SecondText);
  preview_->Add(std::move(dat));
}

void TfraColo::SetUpBrowser(TDateTime Today, const TUser* Settings) {
  SetUpGridDrawing(*Browser);
  // The settings up to EndUpdate belong together as one update of the grid.
  Browser->BeginUpdate();
  if (dataSet_) Browser->SetDataSet(dataSet_);
  Browser->SetConditions(0);
  Browser->SetDataSources(preview_.get(), channels_.get(), nullptr);
  Browser->SetPageStyle(TPageStyle::psSummary);
  Browser->SetFontSizeCorrection(Settings ? Settings->FontSizeCorrection : 0);
  // The end lies about 0.09 seconds before the next midnight (0.999999 of 86400 seconds), so the
  // range stays within a single day.
  Browser->SetDateRange(Today, Today + 0.999999);
  Browser->HorzScrollBar().SetVisible(false);
  Browser->VertScrollBar().SetVisible(false);
  Browser->SetBorderStyle(TBorderStyle::bsNone);
  Browser->SetOrderSynchron(false);
  // Answers 1 for any broadcast in mode 0 and leaves Value untouched in other modes, without
  // looking at the broadcast's genre.
  Browser->OnGenreMatch = [](QObject*, const TTVDat&, std::uint8_t& Value, std::uint8_t Mode) {
    if (Mode == 0) Value = 1;
  };
  Browser->OnGetText = [](std::int32_t Id, std::string& Text) { Text = WindowText(Id); };
  Browser->EndUpdate();
}

void TfraColo::FillSchemes() {
  if (!dataSet_) return;
  // The scheme's ID travels as item data, so an entry's position in the box need not match its ID.
  // It is stored as int, the type in which SelectColorSet searches for it.
  for (const TColorSetEntry& entry : dataSet_->ColorSets())
    boxColorStyle->addItem(QString::fromStdString(entry.Name), QVariant::fromValue(static_cast<int>(entry.Set->ID)));
}

void TfraColo::SelectColorSet(std::uint8_t Id) {
  if (dataSet_) dataSet_->SelectColorSet(Id);
  // findData gives -1 for an unknown ID, which leaves the box without a selection. Setting the
  // index in code doesn't emit activated, so boxColorStyleChange isn't run and the scheme isn't
  // selected twice.
  boxColorStyle->setCurrentIndex(boxColorStyle->findData(static_cast<int>(Id)));
}

std::uint8_t TfraColo::GetColorSetId() const { return dataSet_ ? dataSet_->GetActiveColorSetId() : 0; }

void TfraColo::trkCellScaleChange() { Browser->SetCellScale(trkCellScale->value()); }

void TfraColo::trkBwsFontSizeChange() { Browser->SetFontSizeCorrection(trkBwsFontSize->value()); }

void TfraColo::boxColorStyleChange() {
  // The index check keeps an empty selection from being read as ID 0, since an invalid QVariant
  // converts to 0.
  if (dataSet_ && boxColorStyle->currentIndex() >= 0)
    dataSet_->SelectColorSet(static_cast<std::uint8_t>(boxColorStyle->currentData().toInt()));
}

void TfraColo::LayoutControls() {
  // The labels are cut to their text width first, because the positions below are worked out from
  // their right edges. After a change of texts or font the method has to run again.
  for (QLabel* label : {labRowSize, labFontSize, labschem}) label->resize(TextWidth(label), label->height());
  boxColorStyle->move(labschem->geometry().right() + 1 + 11, boxColorStyle->y());
  // The wider of the two captions sets the left edge for both bars. QRect::right() is left + width
  // - 1, hence the + 1: a label at 20 with width 90 has right 109, and x becomes 109 + 1 + 10 =
  // 120.
  const int x = std::max(labRowSize->geometry().right(), labFontSize->geometry().right()) + 1 + 10;
  for (TCustomShape* shape : {Shape1, Shape2}) shape->setGeometry(x, shape->y(), width() - 19 - x, shape->height());
  // The slider sits one pixel inside its shape. On a page 461 wide with x = 120 the shape is 461 -
  // 19 - 120 = 322 wide and the slider 461 - 21 - 120 - 1 = 319.
  for (QSlider* bar : {trkCellScale, trkBwsFontSize}) bar->setGeometry(x + 1, bar->y(), width() - 21 - x - 1, bar->height());
  const int barWidth = trkCellScale->width();
  for (QLabel* label : {Label25, Label26, Label27, Label28}) label->resize(TextWidth(label), label->height());
  Label25->move(x, Label25->y());
  Label26->move(x + static_cast<int>(barWidth * 0.33) - Label26->width() / 4, Label26->y());
  Label27->move(x + static_cast<int>(barWidth * 0.66) - Label27->width() / 2, Label27->y());
  Label28->move(x + barWidth - Label28->width(), Label28->y());
}

void TfraColo::ApplySkin() {
  TOptionPage::ApplySkin();
  const TSkinNew* skin = WindowServices().Skin;
  if (!skin) return;
  skin->SkinGradient(Gradient2);
  for (TCustomShape* shape : {Shape1, Shape2}) {
    // The brush and the pen are copied, recoloured and set again, so their other attributes stay
    // as they are.
    TBrush brush = shape->Brush();
    brush.Color = skin->ColMemoGround;
    shape->SetBrush(brush);
    TPen pen = shape->Pen();
    pen.Color = skin->ColGradientDark;
    shape->SetPen(pen);
  }
}

}  // namespace qv
