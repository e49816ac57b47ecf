/*
 * Holds at most one wait window and one notice, and makes or frees each by the command's argument;
 * other values change nothing. A repeated 1 shows the same wait window again, but leaves a notice
 * that still exists with its first text.
 */
#include "shell/smallwin/small_start_windows.h"

#include "download/editions/modifier.h"
#include "shell/smallwin/frm_new_version_info.h"
#include "shell/smallwin/frm_wait_load.h"

namespace qv {

TSmallStartWindows::TSmallStartWindows(QWidget* owner, HWND startWindow) : owner_(owner), startWindow_(startWindow) {}

// Defined here because deleting through the unique_ptr members needs both window types complete.
TSmallStartWindows::~TSmallStartWindows() = default;

void TSmallStartWindows::WaitWindow(LPARAM argument, const TSmallWindowServices& services) {
  if (argument == 1) {
    if (!wait_) wait_ = std::make_unique<TfrmWaitLoad>(owner_, services.language, services.skinLoaded);
    wait_->show();
  } else if (argument == 0) {
    wait_.reset();
  }
}

void TSmallStartWindows::NewVersionNotice(LPARAM argument, const std::string& pendingVersionText,
                                          const TSmallWindowServices& services) {
  // Freeing needs no services; making a notice needs an edition whose FeatureNewVersion is not 0.
  if (argument == 0) {
    notice_.reset();
  } else if (argument == 1 && services.edition && services.edition->FeatureNewVersion && !notice_) {
    notice_ = std::make_unique<TfrmNewVersionInfo>(owner_, startWindow_, services.brandpack, services.edition,
                                                   services.language);
    notice_->ShowNewVersion(pendingVersionText);
  }
}

}  // namespace qv
