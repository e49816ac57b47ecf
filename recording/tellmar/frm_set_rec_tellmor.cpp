/*
 * Builds and runs a small modal window that edits the path of an external recorder program. The
 * constructor creates the controls and then calls FormCreate, which sizes, skins, translates and
 * centres the window. Execute fills the edit from the recorder, waits for the modal result and
 * writes the text back only after OK. Until then the buttons change nothing but the edit, so
 * cancelling needs no undo.
 */
#include "recording/tellmar/frm_set_rec_tellmor.h"

#include "foundation/gui/translate_components.h"
#include "foundation/support/language.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/virtual_key.h"
#include "recording/tellmar/recorder_tellmar.h"
#include "ui/buttons/speed_button97.h"
#include "ui/buttons/spread_keys.h"
#include "ui/skin/skin_new.h"
#include "ui/window/dialog_parts.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr std::int32_t CaptionText = 114710000;
constexpr std::int32_t PathText = 114710001;
constexpr std::int32_t StandardText = 114710002;
constexpr std::int32_t ChooseText = 114710003;
constexpr std::int32_t OkText = 114710004;
constexpr std::int32_t CancelText = 114710005;
constexpr std::int32_t FilterText = 114710006;

// The fallback is used both when there is no language service and when no language is loaded.
std::string Text(std::int32_t Key, const char* Fallback) {
  const TLanguage* language = WindowServices().Language;
  return language && language->Current() ? language->GetText(Key) : Fallback;
}

std::string ChooseProgramFile(TfrmSetRecTellmor& Sender, const std::string& Start) {
  return RunFileDialog(&Sender, {.Folder = Start, .Filters = Text(FilterText, "Alle Dateien  (*)")});
}

}  // namespace

// The controls are children of pnlWork, and pnlWork of the window, so Qt deletes them along with
// it. OpenDialog starts with the real file dialog and can be replaced before btnChoose is clicked.
TfrmSetRecTellmor::TfrmSetRecTellmor(QWidget* Parent)
    : TfrmStandardWin(Parent), OpenDialog(ChooseProgramFile) {
  setObjectName("frmSetRecTellmor");
  SetTag(CaptionText);
  SetCaption("Tellmor One");
  pnlWork = new QWidget(this);
  pnlWork->setObjectName("pnlWork");
  pnlWork->resize(ClientWidth, ClientHeight);
  labPath = new QLabel(pnlWork);
  labPath->setObjectName("labPath");
  // Keeps Qt from reading a text with angle brackets as markup.
  labPath->setTextFormat(Qt::PlainText);
  labPath->setProperty(TagProperty, PathText);
  labPath->setText("Installationspfad der Tellmar Software");
  labPath->setGeometry(16, 16, 428, 18);
  ediSetupFilePath = new QLineEdit(pnlWork);
  ediSetupFilePath->setObjectName("ediSetupFilePath");
  ediSetupFilePath->setGeometry(16, 38, 396, 22);
  btnChoose = NewDialogButton(pnlWork, "btnChoose", ChooseText, "...");
  btnChoose->setGeometry(416, 37, 28, 24);
  btnStandard = NewDialogButton(pnlWork, "btnStandard", StandardText, "&Standard wiederherstellen");
  btnStandard->setGeometry(16, 72, 200, 25);
  btnOK = NewDialogButton(pnlWork, "btnOK", OkText, "&OK");
  // With a client width of 460, OK spans 236 to 336 and Cancel 344 to 444, which leaves 8 pixels
  // between them and 16 at the right edge.
  btnOK->setGeometry(ClientWidth - 224, ClientHeight - 40, 100, 25);
  btnCancel = NewDialogButton(pnlWork, "btnCancel", CancelText, "&Abbrechen");
  btnCancel->setGeometry(ClientWidth - 116, ClientHeight - 40, 100, 25);
  connect(btnChoose, &QAbstractButton::clicked, this, [this] {
    const std::string chosen = OpenDialog(*this, ediSetupFilePath->text().toStdString());
    // An empty answer means the dialog was cancelled, so the path in the edit stays.
    if (!chosen.empty()) ediSetupFilePath->setText(QString::fromStdString(chosen));
  });
  connect(btnStandard, &QAbstractButton::clicked, this,
          [this] { ediSetupFilePath->setText(QString::fromLatin1(TellmarDefaultFile)); });
  connect(btnOK, &QAbstractButton::clicked, this, [this] { ModalResult = mrOk; });
  connect(btnCancel, &QAbstractButton::clicked, this, [this] { ModalResult = mrCancel; });
  // Has to come last, since skinning and translating use the buttons created above. A virtual call
  // from a constructor reaches this class's version, not one of a derived class.
  FormCreate();
}

void TfrmSetRecTellmor::FormCreate() {
  TfrmStandardWin::FormCreate();
  AllowMaximize = false;
  AllowMinimize = false;
  SetWorkSize(ClientWidth, ClientHeight);
  ApplySkin();
  ApplyLanguage();
  CenterOnWorkArea();
}

void TfrmSetRecTellmor::ApplySkin() {
  TfrmStandardWin::ApplySkin();
  const TSkinNew* skin = WindowServices().Skin;
  if (!skin) return;
  // OK is left out here and gets the default look below, as it is the button that Enter triggers.
  for (TSpeedButton97* button : {btnChoose, btnStandard, btnCancel}) skin->SkinButton(button, "btnSimpleOnWin");
  skin->SkinButton(btnOK, "btnDefaultStandard");
}

void TfrmSetRecTellmor::LayoutWindow() {
  TfrmStandardWin::LayoutWindow();
  if (WindowState() == TWindowState::wsMinimized) return;
  const TWorkRect& work = WorkRect();
  // The panel is only moved, never resized: it keeps the size from the constructor, and the window
  // cannot be maximised.
  pnlWork->move(work.Left, work.Top);
}

void TfrmSetRecTellmor::ApplyLanguage() {
  TfrmStandardWin::ApplyLanguage();
  // Without a loaded language the caption set in the constructor stays.
  if (const TLanguage* language = WindowServices().Language; language && language->Current()) {
    SetCaption(language->GetText(CaptionText));
  }
  std::string used;
  // Runs after the base class has handled the language, so that the keys suit the final captions.
  // The "..." button is left out, having no letter to offer.
  SpreadKeysEx({btnStandard, btnOK, btnCancel}, "", used);
}

bool TfrmSetRecTellmor::Execute(TRecorderTellmar& Recorder) {
  ediSetupFilePath->setText(QString::fromStdString(Recorder.RecorderFile()));
  if (ShowModal() != mrOk) return false;
  // The text is stored as typed. Whether a program is really there is checked in the recorder's
  // Initialize.
  Recorder.SetRecorderFile(ediSetupFilePath->text().toStdString());
  return true;
}

void TfrmSetRecTellmor::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmStandardWin::FormKeyDown(Key, Shift);
  // The base class sees the key first. Setting Key to 0 marks it as used, and clicking the button
  // keeps keyboard and mouse on one path.
  if (Key == VK_RETURN) {
    Key = 0;
    btnOK->click();
  } else if (Key == VK_ESCAPE) {
    Key = 0;
    btnCancel->click();
  }
}

}  // namespace qv
