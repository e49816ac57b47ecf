/*
 * Checks the rules behind the main window as plain function calls: numbers and small structs go
 * in, and the returned masks, date ranges, texts and transform strings are compared with fixed
 * values. The edge button rule has two halves. ComputeEdgeMask turns the window's state into a bit
 * mask, and EdgeButtonsOf turns a mask into button states; the hexadecimal masks link their two
 * tests. Typed numbers run in a similar chain from key to character, from text to outcome and from
 * outcome to display text. The time is passed in as an argument, so the results don't depend on
 * when the tests run.
 */
#include <gtest/gtest.h>

#include "foundation/time/date_time_utils.h"
#include "shell/mainwin/main_clock.h"
#include "shell/mainwin/main_frames.h"
#include "shell/mainwin/main_views.h"

namespace qv {
namespace {

// A whole TDateTime is midnight and its fraction is the time of day, so the tests below reach an
// hour by adding n/24 or an EncodeTime value to it.
const TDateTime Day = EncodeDate(2026, 12, 15);

TEST(MainEdgeMask, FollowsTheViewTheEmptyStateTheCalendarAndTheEdition) {
  struct TCase {
    // The rows below are filled by position, and the four bools stand side by side: swapping two
    // of them still compiles but tests another case.
    std::uint8_t view, empty;
    bool today, week, cellNavigation, compact;
    // Needs 16 bits, because values such as 0x1A5 (421) don't fit into a byte.
    std::uint16_t mask;
  };
  // Rows are best read as differences from the first. The week style turns 0x1A5 into 0x1E5, which
  // adds 0x40; switching off cell navigation gives 0x125, which takes away 0x80. The compact row
  // is 0 although its other inputs match the week row, so compact overrides them.
  const TCase cases[] = {
      {vwSummary, esNone, true, false, true, false, 0x1A5},
      {vwFavorites, esNone, true, false, true, false, 0x1A7},
      {vwUnchanged, esNone, true, false, true, false, 0x184},
      {vwFastView, esNone, true, false, true, false, 0x1EF},
      {vwTops, esNone, true, false, true, false, 0x1E7},
      {vwSearch, esNone, true, false, true, false, 0x190},
      {vwSearchLocked, esNone, true, false, true, false, 0x190},
      {vwFullsizePage, esNone, true, false, true, false, 0x110},
      {vwNewsPage, esNone, true, false, true, false, 0x110},
      // Empty states replace the view's value; on today no edge button is left.
      {vwSummary, esNoData, false, false, true, false, 0x104},
      {vwFavorites, esNoFavorites, false, false, true, false, 0x100},
      {vwSummary, esNoData, true, false, true, false, 0x008},
      {vwFavorites, esNoFavorites, true, false, true, false, 0x008},
      // The week style disables the jumps; no cell navigation hides the split button.
      {vwSummary, esNone, true, true, true, false, 0x1E5},
      {vwSummary, esNone, true, false, false, false, 0x125},
      {vwSummary, esNone, true, true, true, true, 0},
  };
  for (const TCase& c : cases) {
    // The casts matter, since a uint8_t would be streamed as a character. Four rows share the
    // summary view without an empty state and so get the same trace; there the expected mask tells
    // which one failed.
    SCOPED_TRACE(testing::Message() << "view " << int(c.view) << " empty " << int(c.empty));
    EXPECT_EQ(ComputeEdgeMask({c.view, c.empty, c.today, c.week, c.cellNavigation, c.compact}), c.mask);
  }
}

// The second argument says whether the calendar is on today, and the same mask can give different
// buttons for it. The last line expects the back button for 0x190: its one bit that 0x1A5 lacks is
// 0x10, and 0x1A5 shows no back button.
TEST(MainEdgeMask, ButtonsFollowTheMaskForTodayAndOtherDays) {
  TEdgeButtonStates today = EdgeButtonsOf(0x1A5, true);
  EXPECT_TRUE(today.Edge1Visible);
  EXPECT_TRUE(today.Edge1Enabled);
  EXPECT_TRUE(today.JumpsVisible && today.JumpsEnabled);
  EXPECT_TRUE(today.SplitVisible && today.LeftVisVisible);
  EXPECT_FALSE(today.BackVisible);
  // The fast view keeps the first edge button disabled on other days, the jumps disabled.
  TEdgeButtonStates other = EdgeButtonsOf(0x1EF, false);
  EXPECT_TRUE(other.Edge1Visible);
  EXPECT_FALSE(other.Edge1Enabled);
  EXPECT_FALSE(other.JumpsEnabled);
  TEdgeButtonStates empty = EdgeButtonsOf(0x008, true);
  EXPECT_FALSE(empty.Edge1Visible || empty.JumpsVisible || empty.SplitVisible || empty.LeftVisVisible);
  EXPECT_TRUE(EdgeButtonsOf(0x190, true).BackVisible);
}

// The last argument is the current time. At 02:30 a day view of today starts three hours before
// midnight; at 04:30 it starts at midnight. The third and fourth arguments are the week's range
// and are passed as 0 for a day view.
TEST(MainViewRange, ADayRunsToFourAndTheEarlyHoursOfTodayShowTheEveningBefore) {
  const TDateTime hour = 1.0 / 24;
  // 02:30 with today in the calendar: 21:00 of the day before to 04:00 of the next day.
  TDateRange early = ViewRange(false, Day, 0, 0, Day + 2.5 * hour);
  // The hour is 1/24, which has no exact binary value, so the comparison has to allow for
  // rounding.
  EXPECT_DOUBLE_EQ(early.From, Day - 3 * hour);
  EXPECT_DOUBLE_EQ(early.To, Day + 1 + 4 * hour);
  // Later in the day, or another day in the calendar: from midnight.
  EXPECT_DOUBLE_EQ(ViewRange(false, Day, 0, 0, Day + 4.5 * hour).From, Day);
  EXPECT_DOUBLE_EQ(ViewRange(false, Day + 1, 0, 0, Day + 2.5 * hour).From, Day + 1);
  // The week style covers whole days up to the day after the range end.
  TDateRange week = ViewRange(true, Day, Day - 1 + 0.4, Day + 5 + 0.7, Day + 2.5 * hour);
  // Both ends lose their time of day: Day - 1 + 0.4 becomes Day - 1, and Day + 5 + 0.7 becomes Day
  // + 5 plus one day. The clock again says 02:30, but the week's start is not moved back to the
  // evening before.
  EXPECT_DOUBLE_EQ(week.From, Day - 1);
  EXPECT_DOUBLE_EQ(week.To, Day + 6);
}

TEST(MainViews, RowsAndHomeViews) {
  EXPECT_EQ(ViewRow(vwSummary).Style, TPageStyle::psSummary);
  EXPECT_EQ(ViewRow(vwFastView).Style, TPageStyle::psFastView);
  EXPECT_FALSE(ViewRow(vwFastView).CalendarEnabled);
  EXPECT_FALSE(ViewRow(vwSearchLocked).SummaryEnabled);
  EXPECT_TRUE(ViewRow(vwSearch).SummaryEnabled && ViewRow(vwSearch).SummaryDown);
  EXPECT_FALSE(ViewRow(vwFullsizePage).ShowsGrid);
  EXPECT_TRUE(ViewRow(vwNewsPage).FastViewEnabled);
  for (std::uint8_t view : {vwSummary, vwFavorites, vwFastView, vwTops}) EXPECT_TRUE(IsGridHomeView(view));
  for (std::uint8_t view : {vwUnchanged, vwSearch, vwFullsizePage}) EXPECT_FALSE(IsGridHomeView(view));
}

TEST(MainTypedNumber, KeysCollectDigitsOfBothRowsAndTheSeparator) {
  EXPECT_EQ(TypedNumberChar('7'), '7');
  // Keys are virtual key codes, where the numeric pad's digits begin at 0x60, so 0x63 is 3. Read
  // as a character the same value would be a letter.
  EXPECT_EQ(TypedNumberChar(0x63), '3');  // numeric pad 3
  EXPECT_EQ(TypedNumberChar(44), ',');
  EXPECT_EQ(TypedNumberChar('A'), std::nullopt);
}

// The flag chooses the path: false reads the text as a position in a group of the given size, true
// hands it to the lookup, whose 0 means not found. The group cases pass a lookup that finds
// nothing, so their results can't come from it.
TEST(MainTypedNumber, ResolvesByGroupPositionOrUserNumber) {
  const auto nobody = [](const std::string&) { return std::int32_t{0}; };
  const auto numbers = [](const std::string& n) { return n == "1234" ? std::int32_t{77} : std::int32_t{0}; };
  TTypedNumberOutcome third = ResolveTypedNumber("3", false, nobody, 5);
  EXPECT_EQ(third.GroupPosition, 3);
  EXPECT_EQ(third.Text, "3");
  // 7 in a group of 5: the clock says where the group ends.
  TTypedNumberOutcome beyond = ResolveTypedNumber("7", false, nobody, 5);
  EXPECT_EQ(beyond.GroupPosition, 0);
  EXPECT_EQ(beyond.Text, "< 6");
  // The display fills the text with dots to four characters, then puts one blank before and four
  // behind: "< 6" gets one dot, "12" gets two and "1234" none.
  EXPECT_EQ(TypedNumberDisplay(beyond.Text), " < 6.    ");
  // User numbers: found without leading zeros, else "    ?".
  EXPECT_EQ(ResolveTypedNumber("1234", true, numbers, 5).ChannelId, 77);
  // This lookup knows "42" but not "0042", so the 9 proves that the zeros are gone before the
  // lookup is asked.
  EXPECT_EQ(ResolveTypedNumber("0042", true, [](const std::string& n) { return n == "42" ? 9 : 0; }, 5).ChannelId, 9);
  EXPECT_EQ(ResolveTypedNumber("999", true, numbers, 5).Text, "    ?");
  // A text with "," is no whole number: nothing is selected.
  TTypedNumberOutcome comma = ResolveTypedNumber("1,2", false, nobody, 5);
  EXPECT_EQ(comma.GroupPosition, 0);
  EXPECT_EQ(comma.Text, "1,2");
}

TEST(MainClock, TimeBlinksCentredAndCountdownDropsDays) {
  // The two times differ by one second. An odd second shows the colon and an even one a blank in
  // its place, so the text keeps its width while it blinks.
  const TDateTime odd = Day + EncodeTime(14, 5, 1, 0), even = Day + EncodeTime(14, 5, 2, 0);
  EXPECT_EQ(ClockTimeText(odd, "hh\":\"nn"), "   14:05   ");
  EXPECT_EQ(ClockTimeText(even, "hh\":\"nn"), "   14 05   ");
  EXPECT_EQ(CountdownText(std::nullopt, "h", "min"), " - - ");
  // Two whole days, 3 hours and 25 minutes: the days are left out and not turned into hours.
  EXPECT_EQ(CountdownText(2 + EncodeTime(3, 25, 0, 0), "h", "min"), "3h 25min");
  EXPECT_EQ(TypedNumberDisplay("12"), " 12..    ");
  EXPECT_EQ(TypedNumberDisplay("1234"), " 1234    ");
}

// The lists are compared as a whole, so the order of the transforms counts too. The shadow is 4 *
// 2.5 = 10 wide, which puts the corner at 174 - 10 = 164, and the bar's shadow starts at 44 - 4 =
// 40. The stretched parts begin where the fixed ones end: LeftS at 44 + 200 = 244, Btn2S at 174 +
// 250 = 424.
TEST(MainFrames, TransformsCarryTheColumnTheBarAndTheShadows) {
  TMainFrameInput in;
  in.LeftColumnWidth = 174;
  in.ShadowsSize = 4;
  in.ShadowsMultiplier = 2.5;
  in.TopHeight = 44;
  in.LeftHeight = 200;
  in.LeftStretchWidth = 174;
  in.SplitLeftWidth = 250;
  const TMainFrameTransforms t = ComposeMainFrames(in);
  EXPECT_EQ(t.TopL, (std::vector<std::string>{"cutout(0,0,250,200)", "brdTop(174,40,500,4)", "brdTL(164,40,10,4)"}));
  EXPECT_EQ(t.TopS, (std::vector<std::string>{"noStretchXifLargerBMP", "cutout(250,0,32000,200)", "brdTop(0,40,32000,4)"}));
  EXPECT_EQ(t.Left, (std::vector<std::string>{"cutout(0,44,174,200)", "brdLeft(164,0,10,32000)"}));
  EXPECT_EQ(t.LeftS[1], "cutout(0,244,174,32000)");
  EXPECT_EQ(t.Btn2, (std::vector<std::string>{"cutout(174,250,1250,50)", "outTop(0,0,32000,4)", "outBottom(0,8,32000,4)",
                                              "shdLeft(0,0,4,32000)", "shdLeft(0,0,8,32000)"}));
  EXPECT_EQ(t.Btn2S[0], "cutout(424,250,1250,50)");
  EXPECT_EQ(LeftColumnWidthOf(true, 22, false), 174);
  EXPECT_EQ(LeftColumnWidthOf(false, 22, false), 32);
  EXPECT_EQ(LeftColumnWidthOf(true, 22, true), 0);
  EXPECT_EQ(TopBarHeightOf(20), 44);
  EXPECT_EQ(TopBarHeightOf(40), 50);
}

// The first argument is the size needed, the second the smallest size allowed. 1001 and 1199 both
// give 1200, so small changes in between keep the same frame; 100000 is cut to 32000.
TEST(MainFrames, StretchedFramesGrowInWholeStepsWithinTheirBounds) {
  EXPECT_EQ(StretchedFrameSize(750, 1000), 1000);
  EXPECT_EQ(StretchedFrameSize(1001, 1000), 1200);
  EXPECT_EQ(StretchedFrameSize(1199, 1000), 1200);
  EXPECT_EQ(StretchedFrameSize(100000, 900), 32000);
}

}  // namespace
}  // namespace qv
