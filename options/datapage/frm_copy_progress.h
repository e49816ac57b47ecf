#pragma once
// TfrmCopyProgress: the window that shows a folder copy while it runs on a worker thread,
// with the file being copied, a bar of the bytes done and a cancel button. The copy stops
// after the file it is on when the user cancels.
#include <atomic>
#include <string>
#include <vector>

#include <QLabel>
#include <QProgressBar>

#include "ui/window/frm_standard_win.h"

namespace qv {

class TSpeedButton97;

class TfrmCopyProgress : public TfrmStandardWin {
public:
  static constexpr int WorkWidth = 420, WorkHeight = 130;

  explicit TfrmCopyProgress(QWidget* Parent);

  QWidget* pnlWork;
  QLabel* labCopy;
  QLabel* labFile;
  QProgressBar* barProgress;
  TSpeedButton97* btnCancel;

  // Copies the sources into Target (see folder_copy.h) while the window shows; true when every
  // one was copied, false on a failure (logged) or a cancel.
  bool Execute(const std::vector<std::string>& Sources, const std::string& Target);

  void FormCreate() override;
  void ApplySkin() override;
  void LayoutWindow() override;
  void ApplyLanguage() override;

private:
  std::atomic<bool> cancelled_ = false;
};

// The copy of the data-folder move: in the progress window owned by Owner.
bool CopyWithProgress(const std::vector<std::string>& Sources, const std::string& Target, QWidget* Owner);

}  // namespace qv
