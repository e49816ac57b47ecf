/*
 * Places a time in one of four day parts and gives that part's bounds on the time's own day.
 */
#include "grid/cells/day_part.h"

#include "foundation/settings/user.h"

#include <cmath>

namespace qv {
namespace {

constexpr double Hour = 1.0 / 24;
constexpr double Second = 1.0 / 86400;

}  // namespace

TDayPartSpan DayPartOf(TDateTime time) { return DayPartOf(time, time < 0 || time >= 60000 ? UserClockNow() : time); }

TDayPartSpan DayPartOf(TDateTime time, TDateTime now) {
  if (time < 0 || time >= 60000) time = now;
  const double day = std::trunc(time);
  // The day is cut off before the second is added, so 23:59:59.5 gives t just above 1 and stays in
  // its own day's evening.
  const double t = time - day + Second;
  if (t < 4 * Hour) return {dpNight, day, day + 4 * Hour - Second};
  if (t < 9 * Hour) return {dpMorning, day + 4 * Hour, day + 9 * Hour - Second};
  if (t < 20 * Hour) return {dpDay, day + 9 * Hour, day + 20 * Hour - Second};
  return {dpEvening, day + 20 * Hour, day + 24 * Hour - Second + 0.099 * Second};
}

}  // namespace qv
