/*
 * Checks the date arithmetic with fixed days of December 2026, so that no clock takes part.
 */
#include "shell/search/search_range.h"

#include <gtest/gtest.h>

#include "foundation/time/date_time_utils.h"

namespace qv {
namespace {

TEST(SearchRange, EachEntryOnAWednesday) {
  const TDateTime wednesday = EncodeDate(2026, 12, 16);
  const TDateTime sunday = EncodeDate(2026, 12, 13);
  struct Case {
    int index;
    TSearchRange range;
  };
  // The index -1 is what a Qt combo box reports when nothing is selected; it must give the same
  // range as the first entry.
  const Case cases[] = {
      {srNextTwoWeeks, {wednesday, wednesday + 15}},
      {srAllData, {0, 9999999.0}},
      {srToday, {wednesday, wednesday + 1}},
      {srTomorrow, {wednesday + 1, wednesday + 2}},
      {srThisWeek, {sunday, sunday + 7}},
      {srNextThreeWeeks, {wednesday, wednesday + 22}},
      {srLastWeek, {sunday - 7, sunday}},
      {-1, {wednesday, wednesday + 15}},
  };
  for (const Case& c : cases) EXPECT_EQ(SearchRangeOf(c.index, wednesday), c.range) << c.index;
}

TEST(SearchRange, TheWeekOfASundayAndOfASaturday) {
  // Both ends of the week must give the same range. Sunday is day 1 and starts the week itself;
  // Saturday is day 7, so the start lies 6 days back and the end 1 day ahead.
  const TDateTime sunday = EncodeDate(2026, 12, 13);
  EXPECT_EQ(SearchRangeOf(srThisWeek, sunday), (TSearchRange{sunday, sunday + 7}));
  EXPECT_EQ(SearchRangeOf(srThisWeek, sunday + 6), (TSearchRange{sunday, sunday + 7}));
}

TEST(SearchRange, NarrowedToTheDaysWithData) {
  const TDateTime third = EncodeDate(2026, 12, 3), tenth = EncodeDate(2026, 12, 10);
  EXPECT_EQ(NarrowToData({0, 9999999.0}, third, tenth), (TSearchRange{third, tenth + 1}));
  // A range that lies within the days with data stays as it is.
  EXPECT_EQ(NarrowToData({third + 2, third + 3}, third, tenth), (TSearchRange{third + 2, third + 3}));
  EXPECT_EQ(NarrowToData({0, 9999999.0}, 0, 0), (TSearchRange{0, 9999999.0})) << "no data file known";
}

}  // namespace
}  // namespace qv
