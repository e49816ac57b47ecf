/*
 * Shows one channel in a window: names, country, logo, address, links and the number the user has
 * given it, with buttons to walk through the current channel group. ShowChannel is the way in: it
 * saves the number typed for the channel before, looks up the new one, and fills or clears the
 * controls. ChannelId, Channel and OldNumber tell which channel the number field belongs to and
 * whether its text was changed. The number is saved on a change of channel, on closing and on
 * destruction.
 */
#include "options/channelinfo/frm_channel_info.h"

#include <algorithm>
#include <filesystem>

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QStyle>

#include "foundation/graphics/color_math.h"
#include "foundation/listings/ch_setup.h"
#include "foundation/listings/channel.h"
#include "foundation/settings/user.h"
#include "foundation/support/countries.h"
#include "options/parts/label_look.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/control_mouse.h"
#include "platform/gui/qt_color.h"
#include "platform/gui/shell_open.h"
#include "recording/markdialogs/mark_services.h"
#include "ui/buttons/speed_button97.h"
#include "ui/buttons/spread_keys.h"
#include "ui/buttons/transp_label.h"
#include "ui/controls/hyperlink_label.h"
#include "ui/controls/mask_edit.h"
#include "ui/skin/gradient.h"
#include "ui/skin/skin_new.h"
#include "ui/window/dialog_parts.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

// The line before the data provider's name.
constexpr std::int32_t TextProvider = 114160011;

constexpr TColor BandGrey = 8355711;

THyperlinkLabel* NewLink(QWidget* Parent, const char* Name, QRect Bounds) {
  auto* link = new THyperlinkLabel(Parent);
  link->setObjectName(Name);
  link->setGeometry(Bounds);
  return link;
}

QLabel* NewPicture(QWidget* Parent, const char* Name, QStyle::StandardPixmap Picture, QPoint At) {
  QLabel* image = NewDialogLabel(Parent, Name, 0, {At, QSize(16, 16)});
  image->setPixmap(Parent->style()->standardIcon(Picture).pixmap(16, 16));
  return image;
}

// Pads with zeros on the left and never cuts: 42 at width 4 gives 0042, while 12345 stays as it
// is.
std::string Digits(std::int32_t Value, int Width) {
  std::string text = std::to_string(Value);
  return text.size() >= static_cast<std::size_t>(Width) ? text : std::string(Width - text.size(), '0') + text;
}

}  // namespace

TfrmChannelInfo::TfrmChannelInfo(TChannelInfoServices Services, QWidget* Parent)
    : TfrmStandardWin(Parent), services_(std::move(Services)) {
  setObjectName("frmChannelInfo");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  SetTag(114160000);
  pnlWork = NewWorkPanel(this, WorkWidth, WorkHeight);
  Gradient1 = new TGradient(pnlWork);
  Gradient1->setObjectName("Gradient1");
  // The panel is stacked from the top: Panel1 takes 120 pixels, the strip Image1 the next 13, and
  // this gradient the rest from 133 down.
  Gradient1->setGeometry(0, 133, WorkWidth, WorkHeight - 133);
  Panel1 = new QWidget(pnlWork);
  Panel1->setObjectName("Panel1");
  Panel1->setGeometry(0, 0, WorkWidth, 120);
  Gradient2 = new TGradient(Panel1);
  Gradient2->setObjectName("Gradient2");
  Gradient2->setGeometry(0, 0, WorkWidth, 120);
  Gradient2->SetColorBegin(clBlack);
  Gradient2->SetColorEnd(BandGrey);
  // Starts without a size; the logo sets it later, and ShowChannel places labShort to the right of
  // it.
  img = NewDialogLabel(Panel1, "img", 0, {15, 15, 0, 0});
  img->setCursor(Qt::PointingHandCursor);
  labShort = NewDialogLabel(Panel1, "labShort", 0, {15, 14, WorkWidth - 30, 36});
  SetLabelFont(labShort, TFont{.Name = "Arial", .Height = -29, .Style = fsBold, .Color = clWhite});
  labLong = NewDialogLabel(Panel1, "labLong", 0, {15, 70, WorkWidth - 110, 18});
  SetLabelFont(labLong, TFont{.Name = "Arial", .Height = -13, .Style = fsBold, .Color = clWhite});
  labCountry = NewDialogLabel(Panel1, "labCountry", 0, {15, 92, WorkWidth - 110, 18});
  SetLabelFont(labCountry, TFont{.Name = "Arial", .Height = -12, .Color = clWhite});
  btnPrev = NewDialogButton(Panel1, "btnPrev", 0, {WorkWidth - 84, 84, 34, 24});
  btnPrev->SetCaption("<<");
  btnNext = NewDialogButton(Panel1, "btnNext", 0, {WorkWidth - 46, 84, 34, 24});
  btnNext->SetCaption(">>");
  Image1 = NewDialogLabel(pnlWork, "Image1", 0, {0, 120, WorkWidth, 13});
  Image1->setAutoFillBackground(true);
  TranspLabel1 = new TTranspLabel(pnlWork);
  TranspLabel1->setObjectName("TranspLabel1");
  TranspLabel1->setGeometry(10, 142, WorkWidth - 20, 124);
  TranspLabel1->SetBackGroundColor(BandGrey);
  TranspLabel1->SetBackGroundAlphaValue(40);
  labCharakter = NewDialogLabel(pnlWork, "labCharakter", 0, {18, 148, WorkWidth - 36, 18});
  labAddress = NewDialogLabel(pnlWork, "labAddress", 0, {18, 170, WorkWidth - 36, 44});
  labAddress->setWordWrap(true);
  labProvider = NewDialogLabel(pnlWork, "labProvider", 0, {18, 218, WorkWidth - 36, 44});
  labProvider->setWordWrap(true);
  imgMail = NewPicture(pnlWork, "imgMail", QStyle::SP_FileDialogContentsView, {18, 276});
  labmail = NewLink(pnlWork, "labmail", {40, 275, WorkWidth - 58, 18});
  labmail->SetHyperlinkPrefix("mailto:");
  imgWeb = NewPicture(pnlWork, "imgWeb", QStyle::SP_DirLinkIcon, {18, 296});
  labLink = NewLink(pnlWork, "labLink", {40, 295, WorkWidth - 58, 18});
  imgWiki = NewPicture(pnlWork, "imgWiki", QStyle::SP_FileDialogInfoView, {18, 316});
  labWiki = NewLink(pnlWork, "labWiki", {40, 315, WorkWidth - 58, 18});
  labPlc = NewDialogLabel(pnlWork, "labPlc", 114160010, {18, 350, 130, 20});
  ediNum = new TMaskEdit(pnlWork);
  ediNum->setObjectName("ediNum");
  // Up to three characters, none of them required, turned to upper case, with an underscore for
  // each open place.
  ediNum->SetEditMask(">ccc;1;_");
  ediNum->setMaxLength(3);
  ediNum->setFont(ToQFont(TFont{.Name = "Verdana", .Height = -19}));
  ediNum->setGeometry(150, 344, 60, 30);
  labKANUM = NewLink(pnlWork, "labKANUM", {226, 342, 120, 16});
  labID = NewLink(pnlWork, "labID", {226, 360, 120, 16});
  btnOK = NewDialogButton(pnlWork, "btnOK", 114010500, {WorkWidth - 104, WorkHeight - 34, 92, 25});
  // Reads services_ and not the parameter, which was moved from in the initializer list.
  for (THyperlinkLabel* link : {labKANUM, labID}) link->SetHyperlink(services_.KanumPage);

  connect(btnOK, &QAbstractButton::clicked, this, [this] { Close(); });
  connect(btnPrev, &QAbstractButton::clicked, this, [this] { btnPrevClick(); });
  connect(btnNext, &QAbstractButton::clicked, this, [this] { btnNextClick(); });
  // The logo reacts to the left button alone, and only for a channel that has a web link.
  TControlMouse::Of(img).OnMouseUp = [this](QWidget*, TMouseButton button, int, int) {
    if (button == TMouseButton::mbLeft && Channel && !Channel->WebLink.empty()) OpenWebAddress();
  };
  TControlMouse::Of(labShort).OnDblClick = [this](QObject*) {
    if (Channel) OpenWebAddress();
  };
  // Comes last because it skins and translates the controls, so all of them must exist.
  FormCreate();
}

// Catches a window destroyed without being closed. The number field is still alive here, since Qt
// deletes child widgets later, in the base destructor. After a normal close the text equals
// OldNumber and nothing is written again.
TfrmChannelInfo::~TfrmChannelInfo() { SaveChannelNumber(); }

void TfrmChannelInfo::FormCreate() {
  TfrmStandardWin::FormCreate();
  // 0 means that no channel has been shown yet, and SaveChannelNumber writes nothing for it.
  ChannelId = 0;
  OldNumber.clear();
  Channel = nullptr;
  SetHelpTopic("Help_ChannelInfo.htm");
  SetWorkSize(WorkWidth, WorkHeight);
  ApplySkin();
  ApplyLanguage();
  CenterOnWorkArea();
}

void TfrmChannelInfo::ApplySkin() {
  TfrmStandardWin::ApplySkin();
  SkinWorkPanel(pnlWork, {});
  const TSkinNew* skin = WindowServices().Skin;
  // Without a skin the colours given in the constructor stay.
  if (!skin) return;
  skin->SkinGradients2(Gradient1, Gradient2);
  for (TSpeedButton97* button : {btnOK, btnNext, btnPrev}) skin->SkinButton(button, "btnSimpleOnWin");
  for (QLabel* label : {labShort, labLong, labCountry}) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ToQColor(skin->ColTextStd));
    label->setPalette(palette);
  }
  for (THyperlinkLabel* link : {labLink, labmail, labWiki}) link->SetHyperlinkColor(skin->ColURLStd);
  SetLabelClearType(labShort, true);
  SetLabelClearType(labLong, true);
  // Works from the begin colour of Gradient2, so it has to follow SkinGradients2, which may change
  // that colour.
  Gradient2->SetColorEnd(BlendColors(Gradient2->ColorBegin(), clBlack, 10));
  QPalette strip = Image1->palette();
  strip.setColor(QPalette::Window, ToQColor(skin->ColGradientDesign1));
  Image1->setPalette(strip);
}

void TfrmChannelInfo::LayoutWindow() {
  TfrmStandardWin::LayoutWindow();
  PlaceWorkPanel(*this, pnlWork);
}

void TfrmChannelInfo::ApplyLanguage() {
  TfrmStandardWin::ApplyLanguage();
  TranslateDialog(*this, 114160000);
  std::string used;
  SpreadKeysEx({btnOK, btnNext, btnPrev}, "", used);
}

// Place of the shown channel in the current group, counted from 0. It is -1 without a channel
// set-up or a current group, and the callers take a negative place as nowhere to go.
int TfrmChannelInfo::GroupPosition() {
  const TIntObjList* group = services_.ChannelSetup ? services_.ChannelSetup->GetCurrentGroup() : nullptr;
  return group ? group->IndexOf(ChannelId) : -1;
}

void TfrmChannelInfo::ShowChannel(std::int32_t Id) {
  setAcceptDrops(services_.Debug);
  // Showing the same channel again skips the refill, so a number being typed is not overwritten.
  if (Id != ChannelId) {
    // Must run before ChannelId changes, because the text in the field is stored under that id.
    SaveChannelNumber();
    ChannelId = Id;
    Channel = services_.ChannelSetup ? services_.ChannelSetup->FindChannel(Id, 0) : nullptr;
    if (Channel) {
      FillChannel();
    } else {
      ClearChannel();
    }
    // A channel whose country is not found leaves no empty line; the dash that ClearChannel sets
    // keeps the label visible.
    labCountry->setVisible(!labCountry->text().isEmpty());
  }
  // The name starts 15 pixels after the logo: with img at 15, no logo gives 30 and a logo 60 wide
  // gives 90. The width also keeps 15 pixels free on the right and is held at 0 or more when the
  // logo is very wide.
  const int left = img->x() + img->width() + 15;
  labShort->setGeometry(left, labShort->y(), std::max(0, Panel1->width() - left - 15), labShort->height());
  // Opened from a menu or a double-click, the window takes the keys for its number field, the
  // number selected as in a field entered from outside: a masked field takes keys only at its
  // open places, and a number set from the settings leaves the cursor behind the last one.
  ediNum->setFocus();
  ediNum->selectAll();
  ShowInFront();
}

void TfrmChannelInfo::ClearChannel() {
  for (QLabel* label : {labShort, labLong, labCountry}) label->setText(QStringLiteral("-"));
  labKANUM->SetCaption("-");
  for (QLabel* label : {labCharakter, labAddress, labProvider}) label->clear();
  labID->SetCaption("");
  labLink->SetCaption("");
  labLink->SetHyperlink("");
  labmail->SetCaption("");
  ediNum->SetText("");
  img->clear();
  // A width of 0 lets ShowChannel move the name to the left, into the place of the logo.
  img->resize(0, 0);
  for (QWidget* line : std::initializer_list<QWidget*>{imgWeb, labLink, imgMail, labmail, imgWiki, labWiki}) line->hide();
}

// Needs Channel to be set. That also means services_.ChannelSetup exists, as the channel was found
// through it, so the group is read further down without a check.
void TfrmChannelInfo::FillChannel() {
  const TChannel& channel = *Channel;
  labShort->setText(QString::fromStdString(channel.GetDisplayName()));
  labLong->setText(QString::fromStdString(channel.GetAlternateName()));
  const TCountry* country = services_.Countries ? services_.Countries->FindCountry(channel.Country) : nullptr;
  labCountry->setText(country ? QString::fromStdString(country->NativeName) : QString());
  const QStringList kinds = QString::fromStdString(MarkText(114140010)).split(QStringLiteral("\r\n"));
  if (kinds.size() >= 2) {
    // The list of kinds is read one place further on than Charakter, and a value beyond the end
    // takes the last entry. With 5 entries, 0 gives entry 1 and 9 gives min(10, 4) = 4.
    const int index = std::min<int>(channel.Charakter + 1, static_cast<int>(kinds.size()) - 1);
    labCharakter->setText(QString::fromStdString(MarkText(114160001)) + QStringLiteral("  ") + kinds[index]);
  }
  labAddress->setText(QString::fromStdString(channel.Address));
  labKANUM->SetCaption("KANUM: " + channel.GetKanumText());
  labID->SetCaption(MarkText(114160002) + " " + Digits(channel.ID, 4));
  labLink->SetHyperlink(channel.WebLink);
  labLink->SetCaption(channel.WebLink);
  labLink->setVisible(!channel.WebLink.empty());
  labmail->SetCaption(channel.EMail);
  labWiki->SetCaption(channel.WikiLink);
  labProvider->setText(QString::fromStdString(WindowText(TextProvider) + channel.Provider));
  std::string number;
  // Without settings the number stays empty and the field is blank.
  if (services_.Settings) services_.Settings->GetChannelNumber(channel.ID, number);
  ediNum->SetText(number);
  // Read back from the field and not taken from number, since the mask may change the text.
  // Otherwise an untouched field could look edited.
  OldNumber = ediNum->Text();
  if (channel.Logo && channel.Logo->HasGraphic() && channel.Logo->Pixels().Width() > 0) {
    TBitmap logo;
    logo.Assign(channel.Logo->Pixels());
    img->setPixmap(QPixmap::fromImage(logo.Image()));
    img->resize(logo.Image().size());
  } else {
    img->clear();
    img->resize(0, 0);
  }
  const int position = GroupPosition();
  const TIntObjList* group = services_.ChannelSetup->GetCurrentGroup();
  // In a group of three, the first channel can only go forward and the last only back. A channel
  // outside the group has position -1, which turns both buttons off.
  btnPrev->setEnabled(position > 0);
  btnNext->setEnabled(position >= 0 && group && position < group->GetCount() - 1);
  imgWeb->setVisible(!channel.WebLink.empty());
  labmail->setVisible(!channel.EMail.empty());
  imgMail->setVisible(!channel.EMail.empty());
  labWiki->setVisible(!channel.WikiLink.empty());
  imgWiki->setVisible(!channel.WikiLink.empty());
}

// Writes the number field back to the settings if the user changed it. Comparing with OldNumber
// keeps mere browsing through channels from writing the settings file each time.
void TfrmChannelInfo::SaveChannelNumber() {
  if (ChannelId == 0 || !services_.Settings || ediNum->Text() == OldNumber) return;
  TUser& settings = *services_.Settings;
  settings.SetChannelNumber(ChannelId, ediNum->Text());
  settings.NotifyChanged();
  settings.SaveToFile();
  // The stored text becomes the new reference, so a close followed by the destructor saves once.
  OldNumber = ediNum->Text();
  // Hands out a pointer to the settings' own lines, after the new number is in them.
  if (services_.SetChannelPositions) services_.SetChannelPositions(&settings.ChannelNumbers.Lines());
}

void TfrmChannelInfo::btnPrevClick() {
  const int position = GroupPosition();
  // A position above 0 proves that the set-up and the group exist, so neither is checked again.
  // ShowChannel saves the typed number before it moves on.
  if (position > 0) ShowChannel(services_.ChannelSetup->GetCurrentGroup()->GetKey(position - 1));
}

void TfrmChannelInfo::btnNextClick() {
  const int position = GroupPosition();
  const TIntObjList* group = services_.ChannelSetup ? services_.ChannelSetup->GetCurrentGroup() : nullptr;
  if (group && position >= 0 && position < group->GetCount() - 1) ShowChannel(group->GetKey(position + 1));
}

// The qv:: is needed: inside the class the plain name finds this method, which takes no argument,
// and hides the free function.
void TfrmChannelInfo::OpenWebAddress() { qv::OpenWebAddress(Channel ? Channel->WebLink : std::string()); }

void TfrmChannelInfo::closeEvent(QCloseEvent* Event) {
  // Saves first, while the field still holds what the user typed.
  SaveChannelNumber();
  TfrmStandardWin::closeEvent(Event);
}

void TfrmChannelInfo::DropFiles(const std::vector<std::string>& Files) {
  if (Files.size() != 1 || Files[0].empty() || !Channel) return;
  const std::filesystem::path file(Files[0]);
  const std::string extension = QString::fromStdString(file.extension().string()).toLower().toStdString();
  if (extension != ".gif" && extension != ".jpg") return;
  // A logo already there stays: the move fails, as on the platform, and the failure is ignored.
  const std::filesystem::path target = file.parent_path() / ("hr" + Channel->GetKanumText() + extension);
  std::error_code ignored;
  // The check comes first because rename replaces an existing file on POSIX systems. Passing an
  // error code keeps a failed move from throwing.
  if (!std::filesystem::exists(target, ignored)) std::filesystem::rename(file, target, ignored);
}

void TfrmChannelInfo::dragEnterEvent(QDragEnterEvent* Event) {
  // ShowChannel sets acceptDrops from services_.Debug, so outside debug mode no drag is accepted.
  if (acceptDrops() && Event->mimeData()->hasUrls()) Event->acceptProposedAction();
}

void TfrmChannelInfo::dropEvent(QDropEvent* Event) {
  std::vector<std::string> files;
  // toLocalFile gives an empty string for an address that is not a local file, and DropFiles turns
  // that away.
  for (const QUrl& url : Event->mimeData()->urls()) files.push_back(url.toLocalFile().toStdString());
  DropFiles(files);
  Event->acceptProposedAction();
}

}  // namespace qv
