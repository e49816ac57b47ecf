/*
 * Lets the user choose a wave file, try it out and say whether it repeats. Execute loads the
 * controls, runs the dialog and leaves the path in FileName. Each change of the path goes through
 * UpdateState, which decides whether btnPlay is available, silences the player and brings its
 * repeat option in line with btnStopManual. The player belongs to the dialog, so Execute also
 * stops it once the dialog has ended.
 */
#include "recording/markdialogs/frm_set_sound.h"

#include <filesystem>

#include "platform/gui/file_dialog.h"
#include "ui/buttons/speed_button97.h"
#include "ui/buttons/spread_keys.h"
#include "ui/skin/gradient.h"
#include "ui/skin/skin_new.h"
#include "ui/window/dialog_parts.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

// The default for OpenDialog, set in the constructor. The dialog itself serves as the parent of
// the file dialog.
std::string ChooseWaveFile(TfrmSetSound& Sender, const std::string& Folder) {
  return RunFileDialog(&Sender, {.Folder = Folder,
                                 .Filters = "Multimedia WAV Dateien  (*.wav);;Alle Dateien  (*.*)",
                                 .DefaultSuffix = "wav"});
}

}  // namespace

TfrmSetSound::TfrmSetSound(QWidget* Parent) : TfrmStandardWin(Parent), OpenDialog(ChooseWaveFile) {
  setObjectName("frmSetSound");
  SetTag(114180000);
  pnlWork = NewWorkPanel(this, WorkWidth, WorkHeight);
  Gradient1 = new TGradient(pnlWork);
  Gradient1->setObjectName("Gradient1");
  Gradient1->setGeometry(0, 0, WorkWidth, 50);
  Gradient2 = new TGradient(pnlWork);
  Gradient2->setObjectName("Gradient2");
  Gradient2->setGeometry(0, 54, WorkWidth, 36);
  labExpl = NewDialogLabel(pnlWork, "labExpl", 114180001, {20, 6, WorkWidth - 40, 40});
  labExpl->setWordWrap(true);
  ediFile = new QLineEdit(pnlWork);
  ediFile->setObjectName("ediFile");
  ediFile->setGeometry(20, 61, WorkWidth - 80, 22);
  btnBrowse = NewDialogButton(pnlWork, "btnBrowse", 0, {WorkWidth - 52, 0, 32, 25});
  btnBrowse->SetCaption("...");
  btnPlay = NewDialogButton(pnlWork, "btnPlay", 114180010, {20, 96, 120, 25});
  btnStopPlay = NewDialogButton(pnlWork, "btnStopPlay", 114180020, {150, 96, 120, 25});
  btnStopManual = NewToggleButton(pnlWork, "btnStopManual", 114180030, {20, 126, WorkWidth - 40, 24}, 1, true);
  btnOK = NewDialogButton(pnlWork, "btnOK", 114010500, {WorkWidth - 220, WorkHeight - 30, 100, 25});
  btnCancel = NewDialogButton(pnlWork, "btnCancel", 114010501, {WorkWidth - 110, WorkHeight - 30, 100, 25});
  // This option stays set for the life of the dialog, because FollowStopManual changes the woLoop
  // bit alone.
  Wave.Options = woNoDefault;

  connect(ediFile, &QLineEdit::textChanged, this, [this] { UpdateState(); });
  connect(btnBrowse, &QAbstractButton::clicked, this, [this] { btnBrowseClick(); });
  connect(btnPlay, &QAbstractButton::clicked, this, [this] { btnPlayClick(); });
  connect(btnStopPlay, &QAbstractButton::clicked, this, [this] { Wave.Stop(); });
  connect(btnStopManual, &QAbstractButton::clicked, this, [this] { FollowStopManual(); });
  connect(btnOK, &QAbstractButton::clicked, this, [this] { ModalResult = mrOk; });
  connect(btnCancel, &QAbstractButton::clicked, this, [this] { ModalResult = mrCancel; });
  FormCreate();
}

void TfrmSetSound::FormCreate() {
  TfrmStandardWin::FormCreate();
  SetHelpTopic("Help_SetSound.htm");
  SetWorkSize(WorkWidth, WorkHeight);
  ApplySkin();
  ApplyLanguage();
}

void TfrmSetSound::ApplySkin() {
  TfrmStandardWin::ApplySkin();
  SkinWorkPanel(pnlWork, {btnOK, btnCancel});
  if (const TSkinNew* skin = WindowServices().Skin) {
    SkinCheckButtons({btnStopManual});
    for (TSpeedButton97* button : {btnPlay, btnStopPlay, btnBrowse}) skin->SkinButton(button, "btnSimpleOnWin");
    skin->SkinGradients2(Gradient1, Gradient2);
  }
  // The constructor gives btnBrowse a top of 0, and its real place is worked out here, with or
  // without a skin. With a band at 54 that is 36 high and a button 25 high, the top is 54 + (36 -
  // 25) / 2 = 59.
  btnBrowse->move(btnBrowse->x(), Gradient2->y() + (Gradient2->height() - btnBrowse->height()) / 2);
}

void TfrmSetSound::LayoutWindow() {
  TfrmStandardWin::LayoutWindow();
  PlaceWorkPanel(*this, pnlWork);
}

void TfrmSetSound::ApplyLanguage() {
  TfrmStandardWin::ApplyLanguage();
  TranslateDialog(*this, 114180000);
  std::string used;
  SpreadKeys({btnOK, btnCancel, btnStopManual, btnPlay, btnStopPlay}, used);
  FitCheckButtons({btnStopManual});
}

void TfrmSetSound::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmStandardWin::FormKeyDown(Key, Shift);
  ClickForKey(Key, btnOK, btnCancel);
}

void TfrmSetSound::UpdateState() {
  std::error_code error;
  // The overload with an error code reports a bad path as false instead of throwing, which matters
  // because this runs on each keystroke. An empty text, a folder or a half-typed name leaves
  // btnPlay disabled.
  btnPlay->setEnabled(std::filesystem::is_regular_file(ediFile->text().toStdString(), error));
  Wave.Stop();
  FollowStopManual();
}

void TfrmSetSound::FollowStopManual() {
  // Sets or clears one bit and keeps the others, so woNoDefault survives.
  Wave.Options = btnStopManual->Down() ? (Wave.Options | woLoop) : (Wave.Options & ~woLoop);
}

void TfrmSetSound::btnBrowseClick() {
  // The file dialog opens in the folder of the current file: "sounds/bell.wav" gives "sounds",
  // while a bare file name or an empty text gives an empty folder.
  const std::string folder = std::filesystem::path(ediFile->text().toStdString()).parent_path().string();
  // Calling an empty std::function would throw, so an unset OpenDialog counts as no choice. The
  // text then stays as it was.
  const std::string chosen = OpenDialog ? OpenDialog(*this, folder) : std::string();
  if (chosen.empty()) return;
  ediFile->setText(QString::fromStdString(chosen));
  // setText emits textChanged only for a different text. This call makes sure that picking the
  // same file again still checks it afresh and stops the sound.
  UpdateState();
}

void TfrmSetSound::btnPlayClick() {
  // The name is handed over at each click, so the player gets the text as it stands now.
  Wave.SetWaveName(ediFile->text().toStdString());
  Wave.Play();
}

bool TfrmSetSound::Execute(const std::string& File, bool StopManually) {
  ediFile->setText(QString::fromStdString(File));
  btnStopManual->SetDown(StopManually);
  // Needed after SetDown: the UpdateState that setText may have triggered still saw the old state
  // of btnStopManual, and with an unchanged text none ran at all.
  UpdateState();
  const bool ok = ShowModal() == mrOk;
  // Filled after Cancel too, so the caller must go by the result before using it.
  FileName = ediFile->text().toStdString();
  // A sound started with btnPlay may still be running, and with woLoop set it would go on
  // repeating after the dialog has closed.
  Wave.Stop();
  return ok;
}

}  // namespace qv
