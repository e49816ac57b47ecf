/*
 * Builds the dialog for one favourite, shows it and carries the user's choices back. Execute runs
 * Ask, which fills the controls and only reads the favourite, and after OK WriteBack, which
 * changes it. In between the controls hold the working state, with the chosen channels apart in
 * workChannels_. Text and option changes lead to UpdateControls, which enables the dependent
 * controls and renews the channel caption. SetExpanded swaps the option panel for a short
 * information bar and sizes the window to match.
 */
#include "recording/markdialogs/frm_fav_insert.h"

#include <cmath>

#include <QFontMetrics>

#include "foundation/base/string_utils.h"
#include "foundation/settings/user.h"
#include "foundation/time/format_date_time.h"
#include "platform/gui/font.h"
#include "recording/markdialogs/fav_defaults.h"
#include "recording/markdialogs/frm_small_channel_selection.h"
#include "recording/markdialogs/mark_question.h"
#include "recording/markdialogs/mark_services.h"
#include "recording/marks/fav.h"
#include "ui/buttons/speed_button97.h"
#include "ui/buttons/spread_keys.h"
#include "ui/controls/mask_edit.h"
#include "ui/skin/gradient.h"
#include "ui/skin/skin_new.h"
#include "ui/window/dialog_parts.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr int TopHeight = 170, SetHeight = 272, InfoHeight = 48, BottomHeight = 44;
// The name field ends 30 pixels before the search text does and its change button 8 pixels
// after it: the search text leaves room for the button up to the panel's margin.
constexpr int ChangeWidth = 70, TextWidth = TfrmFavInsert::WorkWidth - 130 - ChangeWidth + 22;
constexpr int OptionLeft = 24, OptionWidth = 400, OptionHeight = 24;
constexpr int TimeRow = 236;
constexpr char TimeMask[] = "!99:99;1;_";
// The dialog's type of the exact-match question: the information picture.
constexpr std::uint8_t InformationDialog = 3;

TGradient* NewGradient(QWidget* Parent, const char* Name, QRect Bounds) {
  auto* gradient = new TGradient(Parent);
  gradient->setObjectName(Name);
  gradient->setGeometry(Bounds);
  return gradient;
}

TMaskEdit* NewTimeEdit(QWidget* Parent, const char* Name, int Left) {
  auto* edit = new TMaskEdit(Parent);
  edit->setObjectName(Name);
  edit->SetEditMask(TimeMask);
  edit->setGeometry(Left, TimeRow, 52, 22);
  return edit;
}

// Drops the whole days, so 45000.75 and 0.75 both give 18:00; nn stands for the minutes.
QString TimeText(TDateTime Value) {
  return QString::fromStdString(FormatDateTime("hh:nn", Value - std::floor(Value)));
}

}  // namespace

// Places the controls and connects them. They are created with a Qt parent, which deletes them, so
// the destructor needs no deletes. The change button and the bottom row get provisional positions
// here: ShowName and SetExpanded set the real ones.
TfrmFavInsert::TfrmFavInsert(QWidget* Parent) : TfrmStandardWin(Parent) {
  setObjectName("frmFavInsert");
  SetTag(114300000);
  pnlWork = NewWorkPanel(this, WorkWidth, WorkHeight);
  grdTop = NewGradient(pnlWork, "grdTop", {0, 0, WorkWidth, TopHeight});
  labDefFav = NewDialogLabel(pnlWork, "labDefFav", 114300001, {20, 10, WorkWidth - 40, 24});
  labDefFav->setFont(ToQFont(TFont{.Height = -17, .Style = fsBold}));
  labNam = NewDialogLabel(pnlWork, "labNam", 0, {20, 50, 80, 20});
  labNam->setText(QStringLiteral("Name"));
  labName = NewDialogLabel(pnlWork, "labName", 114300001, {110, 50, 300, 20});
  labName->setFont(ToQFont(TFont{.Height = -13, .Style = fsBold}));
  ediName = new QLineEdit(pnlWork);
  ediName->setObjectName("ediName");
  ediName->hide();
  btnChange = NewDialogButton(pnlWork, "btnChange", 114010580, {0, 46, ChangeWidth, 25});
  labSB = NewDialogLabel(pnlWork, "labSB", 114080002, {20, 88, 85, 20});
  ediText = new QLineEdit(pnlWork);
  ediText->setObjectName("ediText");
  ediText->setGeometry(110, 85, TextWidth, 24);
  labInfo = NewDialogLabel(pnlWork, "labInfo", 114300080, {110, 114, WorkWidth - 130, 48});
  labInfo->setWordWrap(true);
  labInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  pnlSet = new QWidget(pnlWork);
  pnlSet->setObjectName("pnlSet");
  pnlSet->setGeometry(0, TopHeight, WorkWidth, SetHeight);
  Gradient1 = NewGradient(pnlSet, "Gradient1", {0, 0, WorkWidth, 30});
  Gradient2 = NewGradient(pnlSet, "Gradient2", {0, SetHeight - 2, WorkWidth, 2});
  LabEx = NewDialogLabel(pnlSet, "LabEx", 114300150, {20, 6, 400, 20});
  LabEx->setFont(ToQFont(TFont{.Height = -13, .Style = fsBold}));
  btnUp = NewDialogButton(pnlSet, "btnUp", 0, {WorkWidth - 44, 3, 24, 24});
  btnUp->SetCaption("\xE2\x96\xB2");
  btnAbsMatch = NewToggleButton(pnlSet, "btnAbsMatch", 114300010, {OptionLeft, 40, OptionWidth, OptionHeight}, 1, true);
  btnSearchDescr =
      NewToggleButton(pnlSet, "btnSearchDescr", 114300020, {OptionLeft, 68, OptionWidth, OptionHeight}, 1, true);
  btnChannelsAll =
      NewToggleButton(pnlSet, "btnChannelsAll", 114300034, {OptionLeft, 108, OptionWidth, OptionHeight}, 2, false);
  btnChannelsSel =
      NewToggleButton(pnlSet, "btnChannelsSel", 114300030, {OptionLeft, 136, OptionWidth, OptionHeight}, 2, false);
  btnAutoRemind =
      NewToggleButton(pnlSet, "btnAutoRemind", 114300040, {OptionLeft, 176, OptionWidth, OptionHeight}, 3, true);
  btnAutoRecord =
      NewToggleButton(pnlSet, "btnAutoRecord", 114300050, {OptionLeft, 204, OptionWidth, OptionHeight}, 5, true);
  btnSpezialTime =
      NewToggleButton(pnlSet, "btnSpezialTime", 114300060, {OptionLeft, TimeRow - 1, 300, OptionHeight}, 4, true);
  TimeFrom = NewTimeEdit(pnlSet, "TimeFrom", 340);
  labDash = NewDialogLabel(pnlSet, "labDash", 0, {398, TimeRow + 2, 10, 18});
  labDash->setText(QStringLiteral("-"));
  TimeTo = NewTimeEdit(pnlSet, "TimeTo", 410);

  pnlInfo = new QWidget(pnlWork);
  pnlInfo->setObjectName("pnlInfo");
  pnlInfo->setGeometry(0, TopHeight, WorkWidth, InfoHeight);
  Gradient3 = NewGradient(pnlInfo, "Gradient3", {0, 0, WorkWidth, InfoHeight});
  labFind = NewDialogLabel(pnlInfo, "labFind", 114300100, {20, 14, WorkWidth - 80, 20});
  btnDown = NewDialogButton(pnlInfo, "btnDown", 0, {WorkWidth - 44, 12, 24, 24});
  btnDown->SetCaption("\xE2\x96\xBC");

  grdBottom = NewGradient(pnlWork, "grdBottom", {0, 0, WorkWidth, BottomHeight});
  btnOK = NewDialogButton(pnlWork, "btnOK", 114010500, {WorkWidth - 230, 0, 100, 25});
  btnCancel = NewDialogButton(pnlWork, "btnCancel", 114010501, {WorkWidth - 120, 0, 100, 25});

  const auto update = [this] { UpdateControls(); };
  connect(ediText, &QLineEdit::textChanged, this, update);
  connect(ediName, &QLineEdit::textChanged, this, update);
  for (TSpeedButton97* button : {btnAbsMatch, btnSearchDescr, btnChannelsAll, btnSpezialTime, btnAutoRecord})
    connect(button, &QAbstractButton::clicked, this, update);
  connect(btnAutoRemind, &QAbstractButton::clicked, this, [this] {
    btnSpezialTime->setEnabled(btnAutoRemind->Down());
    UpdateControls();
  });
  connect(btnChange, &QAbstractButton::clicked, this, [this] { btnChangeClick(); });
  connect(btnChannelsSel, &QAbstractButton::clicked, this, [this] { btnChannelsSelClick(); });
  connect(btnUp, &QAbstractButton::clicked, this, [this] { SetExpanded(false); });
  connect(btnDown, &QAbstractButton::clicked, this, [this] { SetExpanded(true); });
  connect(btnOK, &QAbstractButton::clicked, this, [this] { btnOKClick(); });
  // Enough to discard the input, as Execute writes the favourite only after mrOk.
  connect(btnCancel, &QAbstractButton::clicked, this, [this] { ModalResult = mrCancel; });
  // Must come last: it moves, skins and translates the controls created above.
  FormCreate();
}

TfrmFavInsert::~TfrmFavInsert() = default;

void TfrmFavInsert::FormCreate() {
  TfrmStandardWin::FormCreate();
  SetHelpTopic("Help_SetFav.htm");
  const TMarkServices& services = MarkServices();
  // HasActiveRecorder may be unset, so it is tested before the call; unset counts as no recorder.
  // The time row then moves up into the gap of the hidden recording button. That button still
  // takes the favourite's Record flag in Ask and returns it in WriteBack, so the flag survives an
  // edit without a recorder.
  if (!(services.HasActiveRecorder && services.HasActiveRecorder())) {
    btnAutoRecord->hide();
    for (QWidget* control : std::initializer_list<QWidget*>{btnSpezialTime, TimeFrom, TimeTo, labDash})
      control->move(control->x(), control->y() - RecordRowHeight);
  }
  ApplySkin();
  ApplyLanguage();
  // Opens as the last confirmed favourite left it, or expanded when there are no settings.
  SetExpanded(!services.Settings || services.Settings->FavInsertOption);
}

void TfrmFavInsert::ApplySkin() {
  TfrmStandardWin::ApplySkin();
  SkinWorkPanel(pnlWork, {btnOK, btnCancel, btnChange});
  const TSkinNew* skin = WindowServices().Skin;
  if (!skin) return;
  SkinCheckButtons(
      {btnAbsMatch, btnSearchDescr, btnChannelsAll, btnChannelsSel, btnAutoRemind, btnAutoRecord, btnSpezialTime});
  for (TSpeedButton97* button : {btnUp, btnDown}) skin->SkinButton(button, "btnSimpleOnWin");
  skin->SkinGradients4(grdTop, Gradient3, Gradient1, Gradient2);
  skin->SkinGradient(grdBottom);
  labCap->setText(QString::fromStdString(Caption()));
}

void TfrmFavInsert::LayoutWindow() {
  TfrmStandardWin::LayoutWindow();
  PlaceWorkPanel(*this, pnlWork);
}

void TfrmFavInsert::ApplyLanguage() {
  TfrmStandardWin::ApplyLanguage();
  TranslateDialog(*this, 114300000);
  std::string used;
  SpreadKeysEx({btnOK, btnCancel, btnAbsMatch, btnSearchDescr, btnAutoRemind, btnAutoRecord, btnSpezialTime}, "",
               used);
  // The channel selection button is left out: UpdateControls changes its caption with the channel
  // count and fits it each time.
  FitCheckButtons({btnAbsMatch, btnSearchDescr, btnChannelsAll, btnAutoRemind, btnAutoRecord, btnSpezialTime});
}

void TfrmFavInsert::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmStandardWin::FormKeyDown(Key, Shift);
  ClickForKey(Key, btnOK, btnCancel);
}

// Stacks the bands anew and sizes panel and window to the sum of their heights: 170 + 272 + 44 =
// 486 expanded, 170 + 48 + 44 = 262 with the information bar. Hiding the option panel keeps the
// state of its buttons, so a collapsed dialog still writes the options back.
void TfrmFavInsert::SetExpanded(bool Expanded) {
  expanded_ = Expanded;
  QWidget* shown = Expanded ? pnlSet : pnlInfo;
  (Expanded ? pnlInfo : pnlSet)->hide();
  shown->move(0, grdTop->height());
  shown->show();
  const int height = grdTop->height() + shown->height() + grdBottom->height();
  pnlWork->resize(WorkWidth, height);
  grdBottom->move(0, height - grdBottom->height());
  const int buttonTop = height - 8 - btnOK->height();
  btnOK->move(btnOK->x(), buttonTop);
  btnCancel->move(btnCancel->x(), buttonTop);
  SetWorkSize(WorkWidth, height);
  ApplyWorkSize();
}

// Derives the dependent states from the buttons and may run while Ask is still filling the
// controls. The time window applies to reminders or recordings, so it needs one of them switched
// on, and the two time fields need the time button down as well.
void TfrmFavInsert::UpdateControls() {
  btnSpezialTime->setEnabled(btnAutoRemind->Down() || btnAutoRecord->Down());
  TimeFrom->setEnabled(btnSpezialTime->isEnabled() && btnSpezialTime->Down());
  TimeTo->setEnabled(TimeFrom->isEnabled());
  btnOK->setEnabled(!ediText->text().isEmpty() && !ediName->text().isEmpty());
  const std::string selected = MarkText(114300030);
  // A list shows its length, so three channels add " (3)". Without one the choice falls back to
  // all channels, also when the picker was opened and left none.
  if (workChannels_) {
    btnChannelsSel->SetCaption(selected + " (" + std::to_string(workChannels_->GetCount()) + ")");
  } else {
    btnChannelsAll->SetDown(true);
    btnChannelsSel->SetCaption(selected);
  }
  FitCheckButtons({btnChannelsSel});
}

// Should reading a field change its text, the change calls this handler again; the flag ends that
// inner call at once.
void TfrmFavInsert::TimeChange() {
  if (repairing_) return;
  repairing_ = true;
  ReadMaskEditTime(*TimeFrom);
  ReadMaskEditTime(*TimeTo);
  repairing_ = false;
}

// Shows the name as a label, cut to fit, and puts it whole into the hidden edit field. WriteBack
// reads the field, so the dots of a shortened label do not reach the favourite.
void TfrmFavInsert::ShowName(const std::string& Name) {
  labName->setText(QString::fromStdString(Name));
  ediName->setGeometry(labName->x() - 1, labName->y() - 2, ediText->x() + ediText->width() - 30 - (labName->x() - 1),
                       22);
  ediName->setText(QString::fromStdString(Name));
  ediName->hide();
  labName->show();
  btnChange->setEnabled(true);
  // The search text ends at WorkWidth - 68 and the name field 30 before it at WorkWidth - 98; the
  // button starts 8 after that and ends at WorkWidth - 20, the panel's margin.
  btnChange->move(ediName->x() + ediName->width() + 8, btnChange->y());
  labName->resize(ediName->width(), labName->height());
  const QFontMetrics metrics(labName->font());
  QString caption = labName->text();
  // The label is cut until it fits into 30 pixels less than the field, then loses three more
  // characters to make way for the dots.
  const int room = ediName->width() - 30;
  if (metrics.horizontalAdvance(caption) <= room) return;
  while (!caption.isEmpty() && metrics.horizontalAdvance(caption) > room) caption.chop(1);
  caption.chop(3);
  labName->setText(caption + QStringLiteral("..."));
}

// There is no way back to the label within the same dialog: the button stays disabled until
// ShowName runs for the next favourite.
void TfrmFavInsert::btnChangeClick() {
  ediName->show();
  labName->hide();
  btnChange->setEnabled(false);
  ediName->setFocus();
}

void TfrmFavInsert::btnChannelsSelClick() {
  TfrmSmallChannelSelection picker;
  picker.TitleText = MarkText(114300130);
  picker.ExplanationText = MarkText(114300140);
  // Works on the dialog's copy of the channels, so the favourite keeps its list if this dialog is
  // cancelled afterwards.
  picker.Execute(workChannels_);
  UpdateControls();
}

// A plus sign in the search text together with the exact match brings a question. Yes switches the
// exact match off and closes, No closes with both kept, and another answer leaves the dialog open.
void TfrmFavInsert::btnOKClick() {
  if (ediText->text().contains(QChar('+')) && btnAbsMatch->Down()) {
    const int answer = AskMarkQuestion(true, MarkText(114010603), MarkText(114300090) + "||" + MarkText(114300091),
                                       InformationDialog, MsgDlgButtons({mbYes, mbNo, mbCancel}));
    if (answer == mrYes) btnAbsMatch->SetDown(false);
    if (answer != mrYes && answer != mrNo) return;
  }
  ModalResult = mrOk;
}

bool TfrmFavInsert::Execute(TFav* Fav) {
  if (!Fav) return false;
  const bool ok = Ask(*Fav);
  if (ok) WriteBack(*Fav);
  return ok;
}

// Takes the favourite as const, so the change can be made separately in WriteBack, under a lock
// that need not be held while the dialog is open.
bool TfrmFavInsert::Ask(const TFav& Fav) {
  // TimeChange reads both fields, so it is detached until both hold a valid time. The real times
  // are set below with the handler back in place.
  TimeFrom->OnChange = nullptr;
  TimeTo->OnChange = nullptr;
  TimeFrom->SetText("00:00");
  TimeTo->SetText("00:00");
  TimeFrom->OnChange = [this] { TimeChange(); };
  TimeTo->OnChange = [this] { TimeChange(); };
  ediText->setText(QString::fromStdString(Fav.SearchText));
  btnAbsMatch->SetDown(Fav.ExactTitle != 0);
  btnSearchDescr->SetDown(Fav.SearchDescriptions != 0);
  btnAutoRemind->SetDown(Fav.Remind != 0);
  btnSpezialTime->SetDown(Fav.UseTimeWindow != 0);
  btnSpezialTime->setEnabled(Fav.Remind != 0);
  btnAutoRecord->SetDown(Fav.Record != 0);
  TimeFrom->setText(TimeText(Fav.WindowFrom));
  TimeTo->setText(TimeText(Fav.WindowTo));
  // A favourite without a name is shown under its search text, which OK then stores as its name.
  ShowName(Fav.Name.empty() ? Fav.SearchText : Fav.Name);
  workChannels_.reset();
  if (Fav.Channels) {
    workChannels_ = std::make_unique<TIntObjList>();
    workChannels_->Assign(*Fav.Channels);
  }
  (workChannels_ ? btnChannelsSel : btnChannelsAll)->SetDown(true);
  UpdateControls();
  return ShowModal() == mrOk && !ediText->text().isEmpty();
}

void TfrmFavInsert::WriteBack(TFav& Fav) {
  // The button keeps its down state when UpdateControls disables it, so without reminder and
  // recording it is released here before its state is stored; the two times are stored all the
  // same.
  if (!btnAutoRemind->Down() && !btnAutoRecord->Down()) btnSpezialTime->SetDown(false);
  Fav.Name = TrimBlanks(ediName->text().toStdString());
  Fav.SearchText = TrimBlanks(ediText->text().toStdString());
  Fav.SearchDescriptions = btnSearchDescr->Down();
  Fav.ExactTitle = btnAbsMatch->Down();
  Fav.Remind = btnAutoRemind->Down();
  Fav.UseTimeWindow = btnSpezialTime->Down();
  Fav.WindowFrom = ReadMaskEditTime(*TimeFrom);
  Fav.WindowTo = ReadMaskEditTime(*TimeTo);
  Fav.Record = btnAutoRecord->Down();
  // A list left over from the picker does not count once the user went back to all channels: the
  // favourite then has none.
  Fav.Channels.reset();
  if (btnChannelsSel->Down() && workChannels_) {
    Fav.Channels = std::make_unique<TIntObjList>();
    Fav.Channels->Assign(*workChannels_);
  }
  Fav.Modified = UserClockNow();
  TUser* settings = MarkServices().Settings;
  // The favourite is complete at this point; without settings just the defaults and the expanded
  // state are not kept.
  if (!settings) return;
  StoreFavDefaults(*settings, Fav);
  settings->FavInsertOption = expanded_;
}

}  // namespace qv
