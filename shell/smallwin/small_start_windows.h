#pragma once
// The small windows the start window makes on request (WM_QV_STARTCOMMAND 5 and 6) and owns:
// the wait window and the new-version notice.
#include "platform/core/messages.h"

#include <memory>
#include <string>

class QWidget;

namespace qv {

class TBrandpack;
class TfrmNewVersionInfo;
class TfrmWaitLoad;
class TLanguage;
class TModifier;

struct TSmallWindowServices {
  const TLanguage* language = nullptr;
  const TBrandpack* brandpack = nullptr;
  const TModifier* edition = nullptr;
  bool skinLoaded = false;
};

class TSmallStartWindows {
public:
  TSmallStartWindows(QWidget* owner, HWND startWindow);
  ~TSmallStartWindows();

  // Command 5: argument 1 shows the wait window (made when missing), 0 frees it.
  void WaitWindow(LPARAM argument, const TSmallWindowServices& services);
  // Command 6: argument 0 frees the notice; 1 makes and starts one for the pending version
  // text, when the edition allows the notice and none is showing.
  void NewVersionNotice(LPARAM argument, const std::string& pendingVersionText, const TSmallWindowServices& services);

  TfrmWaitLoad* Wait() const { return wait_.get(); }
  TfrmNewVersionInfo* Notice() const { return notice_.get(); }

private:
  QWidget* const owner_;
  const HWND startWindow_;
  std::unique_ptr<TfrmWaitLoad> wait_;
  std::unique_ptr<TfrmNewVersionInfo> notice_;
};

}  // namespace qv
