#include "recording/recdialogs/record_window.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/time/date_time_utils.h"

namespace qv {
namespace {

TDateTime At(int Day, int Hour, int Minute) { return EncodeDate(2026, 12, Day) + EncodeTime(Hour, Minute, 0, 0); }

TEST(RecordWindowTest, AClockTimeLiesOnTheDayOfItsBroadcastTimeUnlessMidnightLiesBetween) {
  struct TCase {
    TDateTime clock, reference, expected;
  };
  for (const TCase& c : {
           // 23:00-23:55, the end typed as 00:10: the next day.
           TCase{EncodeTime(0, 10, 0, 0), At(20, 23, 55), At(21, 0, 10)},
           // From 00:30, the start typed as 23:50: the day before.
           TCase{EncodeTime(23, 50, 0, 0), At(21, 0, 30), At(20, 23, 50)},
           // 23:30-00:15, the end typed as 00:20: the day the broadcast ends.
           TCase{EncodeTime(0, 20, 0, 0), At(21, 0, 15), At(21, 0, 20)},
           TCase{EncodeTime(20, 5, 0, 0), At(20, 20, 15), At(20, 20, 5)},
           TCase{EncodeTime(5, 59, 0, 0), At(20, 18, 1), At(21, 5, 59)},
       }) {
    EXPECT_EQ(std::lround(PlaceClockTime(c.clock, c.reference) * 1440), std::lround(c.expected * 1440))
        << c.clock << " for " << c.reference;
  }
}

TEST(RecordWindowTest, TheTimeBarCentresTheBroadcastAndShowsWhatTheRecordingAddsOrCuts) {
  constexpr int Width = 511;
  // Three minutes more on both sides of an hour: grey-blue parts outside the broadcast.
  TTimeBar bar = LayoutTimeBar(-3, 60, 3, Width);
  EXPECT_EQ(bar.Broadcast.Width, 78);  // 1.3 pixels a minute at most
  EXPECT_EQ(bar.Broadcast.Left, (Width - 78) / 2);
  EXPECT_TRUE(bar.WiderBefore);
  EXPECT_TRUE(bar.WiderAfter);
  EXPECT_EQ(bar.Before.Width, 4);
  EXPECT_EQ(bar.Before.Left + bar.Before.Width, bar.Broadcast.Left);
  EXPECT_EQ(bar.After.Left, bar.Broadcast.Left + bar.Broadcast.Width);
  EXPECT_EQ(bar.After.Width, 4);

  // No margins: orange outer parts of no width.
  bar = LayoutTimeBar(0, 60, 0, Width);
  EXPECT_FALSE(bar.WiderBefore);
  EXPECT_FALSE(bar.WiderAfter);
  EXPECT_EQ(bar.Before.Width, 0);
  EXPECT_EQ(bar.After.Width, 0);

  // A recording that starts late and ends early cuts into the broadcast from both edges.
  bar = LayoutTimeBar(10, 180, -20, Width);
  const double scale = 220.0 / 210;
  EXPECT_EQ(bar.Broadcast.Width, std::lround(180 * scale));
  EXPECT_EQ(bar.Before.Left, bar.Broadcast.Left);
  EXPECT_EQ(bar.Before.Width, std::lround(10 * scale));
  EXPECT_EQ(bar.After.Left + bar.After.Width, bar.Broadcast.Left + bar.Broadcast.Width);
  EXPECT_EQ(bar.After.Width, std::lround(20 * scale));
  EXPECT_EQ(bar.AfterLabel, bar.After.Left);
  EXPECT_EQ(bar.BeforeLabel, bar.Broadcast.Left - 40);

  // Halves round to the even neighbour: 5 minutes at 1.3 pixels are 6, 15 are 20.
  EXPECT_EQ(LayoutTimeBar(0, 5, 0, Width).Broadcast.Width, 6);
  EXPECT_EQ(LayoutTimeBar(0, 15, 0, Width).Broadcast.Width, 20);
  // The labels keep their distance from the broadcast's left edge.
  bar = LayoutTimeBar(-1, 1, 1, 100);
  EXPECT_EQ(bar.BeforeLabel, bar.Broadcast.Left - 40);
  EXPECT_EQ(bar.AfterLabel, bar.Broadcast.Left + 36);
}

}  // namespace
}  // namespace qv
