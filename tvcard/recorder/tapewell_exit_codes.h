#pragma once
// The console recorder's exit codes and the usage text that lists them.
#include <cstdint>
#include <string>

namespace qv {

enum TTapewellExit : int {
  TapewellSuccess = 0,
  TapewellBadParameters = 1,
  TapewellBadChannels = 2,
  TapewellBadNames = 3,
  TapewellUnknownKanum = 4,
  TapewellNoCapturePath = 5,
  // A scheduler result r ends with r + 5 (6 to 14 are listed in the usage).
  SchedulerExitOffset = 5,
  // The TV-card software's objects could not be made or a call on them failed, or a scheduler
  // result lies beyond what an exit code holds.
  TapewellFailure = 255,
};

// The exit code of a scheduler result: 0 for 0, else r + 5 where that is an exit code above
// the program's own (6 to 255), else the one failure code; a negative result never becomes 0
// to 5, nor a large one wraps round.
int SchedulerExitCode(std::int32_t result);

// What PrintUsage writes to standard output: each line preceded by a line break.
std::string UsageText();
void PrintUsage();

}  // namespace qv
