/*
 * Builds the setup window in code, fills it from a recorder and runs it modally. The constructor
 * creates the controls and then calls FormCreate, which sizes, skins, translates and centres the
 * window. The texts that depend on the recorder arrive later through FillFrom, which ShowFor calls
 * before the modal loop starts. A click on the OK button sets ModalResult, and the Enter key goes
 * through that same click.
 */
#include "recording/scripts/frm_set_rec_magix.h"

#include <QApplication>
#include <QStyle>

#include "foundation/support/language.h"
#include "platform/gui/font.h"
#include "platform/gui/virtual_key.h"
#include "recording/scripts/recorder_magix.h"
#include "ui/buttons/speed_button97.h"
#include "ui/buttons/spread_keys.h"
#include "ui/controls/hyperlink_label.h"
#include "ui/skin/gradient.h"
#include "ui/skin/skin_new.h"
#include "ui/window/dialog_parts.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr std::int32_t CaptionText = 114364100;
constexpr std::int32_t PathText = 114364101;
constexpr std::int32_t OkText = 114010500;
constexpr int TitleBarHeight = 64;
// The maker's German page; other languages get the recorder's own address.
constexpr char GermanVendorPage[] = "www.magix.de";
constexpr char TitleText[] = "MAGIX TV/Videorecorder (2005) {$LangID=7}Schnittstelle{$LangID=9}Interface";

// Keeps the section of a text that fits the current language. Without a language service it cuts
// at the first marker, so TitleText becomes "MAGIX TV/Videorecorder (2005) ", and a text that
// opens with a marker becomes empty. A text without markers stays whole, because find then returns
// npos.
std::string Filtered(const std::string& Text) {
  const TLanguage* language = WindowServices().Language;
  return language ? language->FilterLangIdSections(Text) : Text.substr(0, Text.find("{$LangID="));
}

}  // namespace

TfrmSetRecMagix::TfrmSetRecMagix(QWidget* Parent) : TfrmStandardWin(Parent) {
  SetTag(CaptionText);
  SetCaption("Magix Setup");
  pnlWork = new QWidget(this);
  pnlWork->setObjectName("pnlWork");
  pnlWork->resize(ClientWidth, ClientHeight);
  Gradient1 = new TGradient(pnlWork);
  Gradient1->setObjectName("Gradient1");
  Gradient1->SetHorizontal(false);
  Gradient1->setGeometry(0, 0, ClientWidth, ClientHeight);
  // Created after Gradient1 under the same parent, so it is stacked above it and covers the top 64
  // pixels as the title bar.
  Gradient2 = new TGradient(pnlWork);
  Gradient2->setObjectName("Gradient2");
  Gradient2->setGeometry(0, 0, ClientWidth, TitleBarHeight);
  // A child of the title bar, so its position counts from the bar's corner; 8 + 48 = 56 fits into
  // the height of 64.
  Image1 = new QLabel(Gradient2);
  Image1->setObjectName("Image1");
  Image1->setPixmap(QApplication::style()->standardIcon(QStyle::SP_DriveDVDIcon).pixmap(48, 48));
  Image1->setGeometry(12, 8, 48, 48);
  labTitel = NewDialogLabel(Gradient2, "labTitel");
  labTitel->setFont(ToQFont(TFont{.Height = -17, .Style = fsBold}));
  labTitel->setGeometry(76, 20, 440, 26);
  labPath = NewDialogLabel(pnlWork, "labPath", PathText);
  labPath->setText("Pfad der Schnittstellendefinition");
  labPath->setGeometry(20, 88, 494, 18);
  ediSetupFilePath = new QLineEdit(pnlWork);
  ediSetupFilePath->setObjectName("ediSetupFilePath");
  ediSetupFilePath->setReadOnly(true);
  ediSetupFilePath->setEnabled(false);
  ediSetupFilePath->setGeometry(20, 110, 494, 22);
  labFirm = new THyperlinkLabel(pnlWork);
  labFirm->setObjectName("labFirm");
  labFirm->SetHyperlinkPrefix("http://");
  labFirm->setGeometry(20, 160, 300, 20);
  // With a width of 534 the button runs from 414 to 514 and so ends flush with the path field,
  // whose right edge is 20 + 494 = 514.
  btnOK = NewDialogButton(pnlWork, "btnOK", OkText, {ClientWidth - 120, ClientHeight - 40, 100, 25});
  btnOK->SetCaption("&OK");
  connect(btnOK, &QAbstractButton::clicked, this, [this] { ModalResult = mrOk; });
  // Must stay last: the skin and language steps it runs use btnOK and both gradients. Called from
  // this constructor, it reaches this class's version, not that of a further derived class.
  FormCreate();
}

void TfrmSetRecMagix::FormCreate() {
  TfrmStandardWin::FormCreate();
  AllowMaximize = false;
  AllowMinimize = false;
  SetWorkSize(ClientWidth, ClientHeight);
  ApplySkin();
  ApplyLanguage();
  CenterOnWorkArea();
}

void TfrmSetRecMagix::ApplySkin() {
  TfrmStandardWin::ApplySkin();
  const TSkinNew* skin = WindowServices().Skin;
  // Without a skin service the button and the gradients keep the look they were created with.
  if (!skin) return;
  skin->SkinButton(btnOK, "btnDefaultStandard");
  skin->SkinGradients2(Gradient1, Gradient2);
}

void TfrmSetRecMagix::LayoutWindow() {
  TfrmStandardWin::LayoutWindow();
  // A minimised window leaves the panel where it was. Otherwise the panel is only moved to the
  // work area's corner; its size stays as the constructor set it.
  if (WindowState() == TWindowState::wsMinimized) return;
  const TWorkRect& work = WorkRect();
  pnlWork->move(work.Left, work.Top);
}

void TfrmSetRecMagix::ApplyLanguage() {
  TfrmStandardWin::ApplyLanguage();
  // With no language service or no current language, the caption "Magix Setup" from the
  // constructor stays.
  if (const TLanguage* language = WindowServices().Language; language && language->Current()) {
    SetCaption(language->GetText(CaptionText));
  }
  std::string used;
  SpreadKeysEx({btnOK}, "", used);
}

void TfrmSetRecMagix::FillFrom(const TRecorderMagix& Recorder) {
  ediSetupFilePath->setText(QString::fromStdString(Recorder.ScriptPath()));
  // Both addresses go into one marked text, the German page under 7 and the recorder's own under
  // 9, and the filter picks one.
  labFirm->SetCaption(Filtered(std::string("{$LangID=7}") + GermanVendorPage + "{$LangID=9}" + Recorder.VendorUrl));
  labFirm->SetHyperlink(labFirm->Caption());
  labTitel->setText(QString::fromStdString(Filtered(TitleText)));
  SetLabelClearType(labTitel, true);
  SetLabelClearType(labFirm, true);
}

bool TfrmSetRecMagix::ShowFor(const TRecorderMagix& Recorder) {
  FillFrom(Recorder);
  // Blocks until the window closes; a result other than mrOk reads as false.
  return ShowModal() == mrOk;
}

void TfrmSetRecMagix::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmStandardWin::FormKeyDown(Key, Shift);
  // The base class sees the key first and may change it through the reference, so this compares
  // what is left. Key is then zeroed for the caller, and the click closes the window as the mouse
  // would.
  if (Key == VK_RETURN) {
    Key = 0;
    btnOK->click();
  }
}

}  // namespace qv
