/*
 * Turns scheduler results into process exit codes and prints the usage text that explains those
 * codes.
 */
#include "tvcard/recorder/tapewell_exit_codes.h"

#include <cstdio>

namespace qv {

int SchedulerExitCode(std::int32_t result) {
  // Zero is taken out first, because 0 + 5 is not above TapewellNoCapturePath and would end as the
  // failure code.
  if (result == 0) return TapewellSuccess;
  // The sum is made in 64 bits, since a result near the top of std::int32_t would overflow with
  // the offset added.
  const std::int64_t code = std::int64_t{result} + SchedulerExitOffset;
  // Result 1 gives 6 and result 250 gives 255. Result -3 would give 2, which has a meaning of its
  // own, and 251 would give 256, so both become TapewellFailure.
  return code > TapewellNoCapturePath && code <= TapewellFailure ? static_cast<int>(code)
                                                                 : TapewellFailure;
}

std::string UsageText() {
  // Codes 6 to 14 are the scheduler results 1 to 9 plus the offset, so this list has to change
  // together with either of them.
  static const char* const lines[] = {
      "Tapewell.exe Version 1.0",
      "",
      "Function: Add and delete scheduler entries using Quorvane channel KANUMs.",
      "         Recorder.exe needs the file channels.dat.",
      "",
      "Usage:",
      " Add: Recorder.exe -a -c [KANUM] -t '[title]' -s [yyyy]:[m]:[d]:[h]:[n] -k [k]",
      " Delete: Recorder.exe -d -c [KANUM] -s [yyyy]:[m]:[d]:[h]:[n]",
      "",
      " [KANUM] - Quorvane Key Assigned NUMber",
      " [title] - program title.",
      " [yyyy] - start time: year (0000-9999).",
      " [m] - start time: month (1-12).",
      " [d] - start time: day (1-31).",
      " [h] - start time: hour (0-23).",
      " [n] - start time: minutes (0-59).",
      " [k] - duration in seconds (0-999999).",
      "",
      "Error codes:",
      " 0 - success.",
      " 1 - failure: bad parameters.",
      " 2 - failure: missing or bad channels.dat.",
      " 3 - failure: missing or bad names.dat.",
      " 4 - failure: KANUM not in channels.dat.",
      " 5 - failure: unable to determine capture path.",
      " 6 - failure: scheduler reports time overlap.",
      " 7 - failure: scheduler reports start time has past.",
      " 8 - failure: scheduler reports start time after stop time.",
      " 9 - failure: scheduler reports invalid task id.",
      " 10 - failure: scheduler reports invalid pointer.",
      " 11 - failure: scheduler reports unkown error.",
      " 12 - failure: scheduler reports not implemented.",
      " 13 - failure: scheduler reports invalid task.",
      " 14 - failure: scheduler reports task id exists.",
  };
  std::string text;
  for (const char* line : lines) text += std::string("\n") + line;
  return text;
}

void PrintUsage() {
  const std::string text = UsageText();
  // Written by length and not as a format string; the text ends without a line break.
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace qv
