#pragma once
// The shutdown: stops the workers, saves the user's marks and settings and frees every global
// service in a fixed order, each step only for what exists, so it also ends a start that
// stopped early. The settings go after the recorders, which ask them for the proxy.
#include <functional>

#include "platform/core/messages.h"

namespace qv {

struct TShutdownHost {
  HWND StartWindow = 0;
  std::function<void()> DisableHeartbeat;
  std::function<void()> FreeHeartbeat;
  std::function<void()> FreeDownloadWindow;
};

void RunShutdownSequence(const TShutdownHost& Host);

}  // namespace qv
