#pragma once
// The block every start writes at the top of its log: the product and version, the start time,
// the system, the edition, the screen, processors, memory and the time zone.
#include <string>
#include <vector>

#include "foundation/support/sys_info.h"
#include "foundation/time/date_time_utils.h"
#include "platform/core/clock.h"

namespace qv {

struct TLogHeaderFacts {
  std::string ProductTitle;
  std::string EditionName;
  TVersionInfo Version;
  TDateTime Now = 0;     // local
  TDateTime NowUtc = 0;
  std::string OSClassText;
  std::string OSVersionText;
  int ScreenWidth = 0, ScreenHeight = 0, ColorDepth = 0;
  int Processors = 0;
  std::int64_t TotalMemory = 0;
  bool TimeZoneKnown = false;
  std::string TimeZoneText;
};

std::vector<std::string> BuildLogHeader(const TLogHeaderFacts& Facts);

}  // namespace qv
