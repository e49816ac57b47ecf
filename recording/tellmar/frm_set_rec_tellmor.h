#pragma once
// TfrmSetRecTellmor: the media-centre recorder's setup window, made per use. It edits the path
// of the recorder program; "Standard wiederherstellen" puts back the usual installation path.
// Enter clicks OK and Escape Cancel; the recorder takes the path only on OK.
#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <string>

#include "ui/window/frm_standard_win.h"

namespace qv {

class TRecorderTellmar;
class TSpeedButton97;

class TfrmSetRecTellmor : public TfrmStandardWin {
public:
  static constexpr int ClientWidth = 460;
  static constexpr int ClientHeight = 150;

  explicit TfrmSetRecTellmor(QWidget* Parent = nullptr);

  QWidget* pnlWork;
  QLabel* labPath;
  QLineEdit* ediSetupFilePath;
  TSpeedButton97* btnChoose;
  TSpeedButton97* btnStandard;
  TSpeedButton97* btnOK;
  TSpeedButton97* btnCancel;
  // The file chooser, starting at the given path; empty when the user cancels.
  std::function<std::string(TfrmSetRecTellmor& Sender, const std::string& Start)> OpenDialog;

  // The recorder's program path in the edit, modally; on OK the recorder takes the edit's text.
  bool Execute(TRecorderTellmar& Recorder);

  void FormCreate() override;
  void ApplySkin() override;
  void LayoutWindow() override;
  void ApplyLanguage() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
};

}  // namespace qv
