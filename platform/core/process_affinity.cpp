/*
 * Translates between a 64-bit mask and the scheduler's processor set, bit by bit; processors from
 * number 64 on have no bit in it.
 */
#include "platform/core/process_affinity.h"

#include <sched.h>
#include <sys/types.h>

#include <filesystem>
#include <string>

namespace qv {
namespace {

constexpr int MaskBits = 64;

}  // namespace

std::uint64_t GetProcessAffinityMask() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // Thread id 0 stands for the calling thread.
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
  std::uint64_t mask = 0;
  for (int cpu = 0; cpu < MaskBits; ++cpu) {
    if (CPU_ISSET(cpu, &set)) mask |= std::uint64_t{1} << cpu;
  }
  return mask;
}

// Linux keeps the mask per thread, so each thread of the process gets it.
bool SetProcessAffinityMask(std::uint64_t mask) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int cpu = 0; cpu < MaskBits; ++cpu) {
    // Mask 0x5 selects processors 0 and 2.
    if ((mask >> cpu) & 1) CPU_SET(cpu, &set);
  }
  bool allSet = true;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    const pid_t thread = static_cast<pid_t>(std::stol(task.path().filename().string()));
    // A refusal is remembered but does not stop the loop, so the remaining threads still get the
    // mask.
    if (sched_setaffinity(thread, sizeof set, &set) != 0) allSet = false;
  }
  return !error && allSet;
}

}  // namespace qv
