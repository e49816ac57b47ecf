#pragma once
// Waiting on the main thread for work that another thread or process hands back through the
// program's messages.
#include <chrono>
#include <functional>

#include "platform/core/messages.h"

namespace qv {

// Delivers the program's messages until done() holds or the seconds have passed; false on the
// time-out.
inline bool PumpUntil(const std::function<bool()>& done, int seconds = 20) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    WaitMessage(5);
    ProcessMessages();
  }
  return true;
}

}  // namespace qv
