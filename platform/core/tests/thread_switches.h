#pragma once
// How often the threads of this process other than the calling one were put on a processor,
// as the kernel counts it: an idle thread that waits on events adds nothing.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace qv::test {

// ThreadSanitizer runs a background thread of its own that wakes by itself, so a count of
// wake-ups says nothing about ours under it.
#if defined(__SANITIZE_THREAD__)
inline constexpr bool SanitizerThreadWakes = true;
#else
inline constexpr bool SanitizerThreadWakes = false;
#endif

inline std::int64_t OtherThreadsSwitches() {
  const std::string self = std::to_string(gettid());
  std::int64_t switches = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    if (task.path().filename() == self) continue;
    std::ifstream stat(task.path() / "schedstat");
    std::int64_t run = 0, wait = 0, slices = 0;
    if (stat >> run >> wait >> slices) switches += slices;
  }
  return switches;
}

}  // namespace qv::test
