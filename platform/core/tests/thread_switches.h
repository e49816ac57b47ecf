#pragma once
// How often the threads of this process other than the calling one were put on a processor,
// as the kernel counts it: an idle thread that waits on events adds nothing.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace qv::test {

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
