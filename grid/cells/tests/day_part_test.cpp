/*
 * Checks the split of a day into night, morning, day and evening, and what happens to times
 * outside the accepted range.
 */
#include "grid/cells/day_part.h"

#include "foundation/time/date_time_utils.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qv {
namespace {

// One millisecond as a fraction of a day, the tolerance for comparing sums of fractions.
constexpr double Ms = 1.0 / 86400000;

TEST(DayPartTest, BoundariesAreShiftedByOneSecond) {
  const TDateTime day = EncodeDate(2026, 12, 15);
  // Each part begins one second early: 3:59:59.500 is already morning, while the span reported for
  // it starts at 4:00. A span ends one second before the next part, the evening at 23:59:59.099.
  const struct {
    int h, m, s, ms;
    TDayPart part;
    double start, end;  // hours from midnight; end with its milliseconds
  } cases[] = {
      {0, 0, 0, 0, dpNight, 0, 4 - 1 / 3600.0},
      {3, 59, 58, 999, dpNight, 0, 4 - 1 / 3600.0},
      {3, 59, 59, 500, dpMorning, 4, 9 - 1 / 3600.0},
      {8, 59, 59, 500, dpDay, 9, 20 - 1 / 3600.0},
      {19, 59, 58, 0, dpDay, 9, 20 - 1 / 3600.0},
      {20, 0, 0, 0, dpEvening, 20, 24 - 1 / 3600.0 + 0.099 / 3600},
      {23, 59, 59, 0, dpEvening, 20, 24 - 1 / 3600.0 + 0.099 / 3600},
  };
  for (const auto& c : cases) {
    const TDayPartSpan span = DayPartOf(day + EncodeTime(c.h, c.m, c.s, c.ms));
    SCOPED_TRACE(testing::Message() << c.h << ":" << c.m << ":" << c.s << "." << c.ms);
    EXPECT_EQ(span.Part, c.part);
    EXPECT_NEAR(span.Start, day + c.start / 24, Ms);
    EXPECT_NEAR(span.End, day + c.end / 24, Ms);
  }
}

TEST(DayPartTest, TimesOutsideTheDateRangeTakeNow) {
  const TDateTime now = EncodeDate(2026, 12, 15) + EncodeTime(21, 0, 0, 0);
  for (const TDateTime time : {-0.5, 60000.0, 1e9}) {
    const TDayPartSpan span = DayPartOf(time, now);
    EXPECT_EQ(span.Part, dpEvening) << time;
    EXPECT_NEAR(span.Start, std::trunc(now) + 20.0 / 24, Ms);
  }
  // Just below the limit the time itself counts: .1 of a day is 2:24, hence night.
  EXPECT_EQ(DayPartOf(59999.1, now).Part, dpNight);
}

}  // namespace
}  // namespace qv
