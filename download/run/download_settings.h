#pragma once
// One download request: which files, in the background or not, who else hears of its end and
// who follows its states.
#include <cstdint>
#include <functional>

#include "download/inventory/file_load_mask.h"
#include "platform/core/messages.h"

namespace qv {

class TDownloadRun;

class TDownloadSettings {
public:
  using TStateEvent = std::function<void(TDownloadRun* Sender, std::uint8_t State, std::int32_t Progress)>;

  TFileLoadMask Mask;
  // Runs without showing the window; a background run always starts at once.
  bool Background = false;
  // Also receives WM_QV_DOWNLOADCLOSING; 0 for none.
  HWND RequesterWindow = 0;
  // Called at every state change of the run.
  TStateEvent OnState;
};

}  // namespace qv
