#pragma once
// TfrmSetSound: the wave file due reminders sound with. The user types or browses for the file,
// plays and stops it, and says whether it repeats until stopped by hand. The dialog writes no
// settings: after OK the caller takes FileName and the down state of btnStopManual.
#include <functional>
#include <string>

#include <QLabel>
#include <QLineEdit>

#include "ui/controls/wave.h"
#include "ui/window/frm_standard_win.h"

namespace qv {

class TGradient;
class TSpeedButton97;

class TfrmSetSound : public TfrmStandardWin {
public:
  static constexpr int WorkWidth = 440, WorkHeight = 185;
  // The file chooser: the chosen file, or empty when the user chose none.
  using TOpenDialog = std::function<std::string(TfrmSetSound& Sender, const std::string& Folder)>;

  explicit TfrmSetSound(QWidget* Parent = nullptr);

  QWidget* pnlWork;
  TGradient* Gradient1;
  TGradient* Gradient2;
  QLabel* labExpl;
  QLineEdit* ediFile;
  TSpeedButton97* btnBrowse;
  TSpeedButton97* btnPlay;
  TSpeedButton97* btnStopPlay;
  TSpeedButton97* btnStopManual;
  TSpeedButton97* btnOK;
  TSpeedButton97* btnCancel;
  TWave Wave;
  // A file dialog with the extension "wav" and the wave-file filter unless a test replaces it.
  TOpenDialog OpenDialog;

  // The file of ediFile when the dialog ended, after OK and after Cancel alike.
  std::string FileName;

  // Shows the file and the repeat state, runs modally and stops any sound; true on OK.
  bool Execute(const std::string& File, bool StopManually);

  void FormCreate() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void ApplySkin() override;
  void LayoutWindow() override;
  void ApplyLanguage() override;

  // btnPlay only for a file that exists; the sound stopped; the player repeats exactly while
  // btnStopManual is down.
  void UpdateState();

private:
  void btnBrowseClick();
  void btnPlayClick();
  void FollowStopManual();
};

}  // namespace qv
