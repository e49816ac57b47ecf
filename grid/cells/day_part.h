#pragma once
// The part of the day a time falls in, as the grid colours and lays out its cells: night before
// 04:00, morning to 09:00, day to 20:00, evening to midnight.
#include "platform/core/clock.h"

#include <cstdint>

namespace qv {

enum TDayPart : std::uint8_t { dpMorning = 0, dpDay = 1, dpEvening = 2, dpNight = 3 };

struct TDayPartSpan {
  TDayPart Part = dpNight;
  TDateTime Start = 0;
  TDateTime End = 0;  // one second before the next part starts; the evening ends at 23:59:59.099
};

// A time below 0 or from 60000 on is replaced by now (local time). The time is shifted by one
// second before it is placed, so 03:59:59.5 already counts as morning.
TDayPartSpan DayPartOf(TDateTime time);
// The same with the replacement time given.
TDayPartSpan DayPartOf(TDateTime time, TDateTime now);

}  // namespace qv
