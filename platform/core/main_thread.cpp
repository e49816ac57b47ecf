#include "platform/core/main_thread.h"

#include <atomic>
#include <thread>

namespace qv {
namespace {

std::atomic<std::thread::id>& MainThreadId() {
  static std::atomic<std::thread::id> id{std::this_thread::get_id()};
  return id;
}

// Records the starting thread during static initialisation, before any other thread exists.
[[maybe_unused]] const bool recordedAtStart = (MainThreadId(), true);

}  // namespace

void SetMainThread() { MainThreadId() = std::this_thread::get_id(); }

bool IsMainThread() { return MainThreadId() == std::this_thread::get_id(); }

}  // namespace qv
