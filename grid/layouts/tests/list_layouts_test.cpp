#include "grid/layouts/tests/layout_fixture.h"
#include "foundation/graphics/color_math.h"
#include "platform/core/clock.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/qt_color.h"
#include "platform/gui/testing/user_input.h"

#include <QApplication>
#include <QImage>
#include <QWheelEvent>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace qv::test {
namespace {

using ListLayoutTest = LayoutTest;

TEST_F(ListLayoutTest, SearchRowsHaveFiveTextLinesForTwelveResultsAndADayLineBeforeEachDay) {
  grid_->SetDateRange(Day, Day + 2);
  for (int i = 0; i < 12; ++i) Add(1 + i % 3, Day + (i < 8 ? 10 : 30) * Hour + i * Minute, Day + 2, "T");
  LayOut(TPageStyle::psSearch);
  const int e = grid_->CellExtent(), row = 15 * 5 + 10;
  ASSERT_EQ(grid_->DayLines().size(), 2u);
  EXPECT_EQ(grid_->DayLines()[0].Bounds, (TRect{0, 0, 3 * e, 26}));
  EXPECT_DOUBLE_EQ(grid_->DayLines()[1].Date, Day + 1);
  // Eight rows of the first day under its line and a gap of 10, then the second day.
  const int secondDay = 36 + 8 * row;
  EXPECT_EQ(grid_->DayLines()[1].Bounds, (TRect{0, secondDay, 3 * e, secondDay + 26}));
  EXPECT_EQ(grid_->RangeV(), secondDay + 36 + 4 * row);
  EXPECT_EQ(PlacedCells(), 12);
  for (const auto& cell : grid_->Cells()) EXPECT_EQ(RectHeight(cell->Bounds), row);
}

// The rows shown count, not the broadcasts outside the range: those before the range, in a
// channel of no group's, or after it.
TEST_F(ListLayoutTest, SearchRowsByNumberOfResults) {
  struct Case {
    int results, outside, lines;
  };
  for (const Case& c : {Case{1, 0, 8}, Case{3, 0, 7}, Case{4, 0, 6}, Case{10, 0, 6}, Case{11, 0, 5}, Case{30, 0, 5},
                        Case{31, 0, 4}, Case{1, 40, 8}, Case{10, 25, 6}, Case{30, 1, 5}, Case{31, 40, 4}}) {
    data_.Clear();
    for (int i = 0; i < c.outside; ++i) Add(1 + i % 2 * 8, Day + (i % 3 == 0 ? -1 : 2) + i * Minute, Day + 3, "T");
    for (int i = 0; i < c.results; ++i) Add(1, Day + 10 * Hour + i * Minute, Day + 20 * Hour, "T");
    grid_->RebuildView();
    LayOut(TPageStyle::psSearch);
    const int row = 15 * c.lines + 10;
    ASSERT_EQ(grid_->VisibleCount(), c.results) << c.results << " " << c.outside;
    ASSERT_EQ(grid_->DayLines().size(), 1u) << c.results << " " << c.outside;
    EXPECT_EQ(grid_->RangeV(), 36 + c.results * row) << c.results << " " << c.outside;
    for (const auto& cell : grid_->Cells()) {
      if (cell->Score > 0) {
        EXPECT_EQ(RectHeight(cell->Bounds), row) << c.results << " " << c.outside;
      }
    }
  }
}

TEST_F(ListLayoutTest, ThousandsOfSearchResultsScrollToTheirLastRow) {
  grid_->SetDateRange(Day, Day + 1);
  for (int i = 0; i < 3000; ++i) Add(1, Day + 10 * Hour + i * 0.2 * Minute, Day + 20 * Hour, "T");
  LayOut(TPageStyle::psSearch);
  const int end = 36 + 3000 * (15 * 4 + 10);
  EXPECT_EQ(grid_->RangeV(), end);
  grid_->show();
  grid_->VertScrollBar().SetPosition(end);
  EXPECT_EQ(grid_->VertScrollBar().Position() + grid_->viewport()->height(), end);
}

// Thousands of results over three days, each row filled by a stand-in painter in a colour of
// its own broadcast: wherever the user scrolls by wheel and keys, every row in sight shows the
// broadcast of its place in the list.
TEST_F(ListLayoutTest, RowsScrolledIntoSightByWheelAndKeysShowTheirOwnBroadcasts) {
  constexpr int Results = 6000, RowH = 15 * 4 + 10;
  const auto colourOf = [](int n) { return JoinRGB(static_cast<std::uint8_t>(n % 256), static_cast<std::uint8_t>(n / 256), 77); };
  layer_->Drawer().SetPainter(TPageStyle::psSearch, [&](TCellContext& c) {
    if (!c.Dat || c.MeasureOnly) return;
    c.Canvas.Brush = {colourOf(std::stoi(c.Dat->Title)), TBrushStyle::bsSolid};
    c.Canvas.FillRect(c.Rect());
  });
  grid_->SetDateRange(Day, Day + 3);
  // Added out of order, as the channels' files come; the list is by start, then channel.
  for (int channel = 3; channel >= 1; --channel)
    for (int i = channel - 1; i < Results; i += 3) Add(channel, Day + 10 * Hour + i * 0.5 * Minute, Day + 3, std::to_string(i));
  // Where each result's row begins, as the list is laid out: a day line and a gap of 10 first.
  std::vector<int> rowTops;
  int y = 0, day = -1;
  for (int i = 0; i < Results; ++i) {
    const int d = static_cast<int>(std::trunc(10 * Hour + i * 0.5 * Minute));
    if (d != day) y += 36;
    day = d;
    rowTops.push_back(y);
    y += RowH;
  }
  LayOut(TPageStyle::psSearch);
  ASSERT_EQ(grid_->RangeV(), y);
  ASSERT_TRUE(ShowActive(*grid_));
  grid_->setFocus();

  const auto wheel = [&](int notches) {
    for (int i = 0; i < std::abs(notches); ++i) {
      QWheelEvent event(QPointF(20, 20), grid_->viewport()->mapToGlobal(QPointF(20, 20)), QPoint(),
                        QPoint(0, notches < 0 ? -120 : 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(grid_->viewport(), &event);
    }
  };
  struct Step {
    const char* input;
    std::function<void()> give;
  };
  const Step steps[] = {
      {"wheel 5 down", [&] { wheel(-5); }},
      {"page down", [] { UserKey(Qt::Key_PageDown); }},
      {"wheel 40 down", [&] { wheel(-40); }},
      {"ctrl+end", [] { UserKey(Qt::Key_End, Qt::ControlModifier); }},
      {"wheel 3 up", [&] { wheel(3); }},
      {"ctrl+home", [] { UserKey(Qt::Key_Home, Qt::ControlModifier); }},
  };
  int lastTop = -1;
  for (const Step& step : steps) {
    step.give();
    // The soft motion runs its steps, each painting what it uncovers.
    ASSERT_TRUE(PumpMessagesUntil([&] { return grid_->SoftAxes() == 0; }, 10)) << step.input;
    const QImage seen = grid_->viewport()->grab().toImage();
    const int top = grid_->VertScrollBar().Position();
    EXPECT_NE(top, lastTop) << step.input;
    lastTop = top;
    int rows = 0;
    for (int i = 0; i < Results; ++i) {
      const int middle = rowTops[static_cast<std::size_t>(i)] + RowH / 2 - top;
      if (middle < 0 || middle >= seen.height()) continue;
      ++rows;
      EXPECT_EQ(seen.pixel(100, middle) | 0xFF000000u, ToQRgb(colourOf(i))) << step.input << ", row " << i;
    }
    EXPECT_GE(rows, 7) << step.input;
  }
  EXPECT_EQ(lastTop, 0);
}

TEST_F(ListLayoutTest, HighlightCardsFillSevenRowsOfFallingSizeAndNoMore) {
  ScopedClockOverride clock{{[] { return DateTimeToUnixMilliseconds(Day + 12 * Hour); }, [] { return std::int64_t{0}; }}};
  // Evening broadcasts score above the minimum; each has a title of its own.
  for (int i = 0; i < 20; ++i) Add(1 + i % 3, Day + 18 * Hour + i * Minute, Day + 23 * Hour, "Tipp " + std::to_string(i));
  grid_->resize(600, 400);
  LayOut(TPageStyle::psTopView);
  // One card in the first row, two in each of the six further rows.
  EXPECT_EQ(PlacedCells(), 13);
  EXPECT_EQ(static_cast<int>(Tiles().size()), 13);
  const TCell& first = CellOf(data_.Records[0]);
  EXPECT_EQ(first.Bounds, (TRect{5, 5, 470, 305}));
  EXPECT_TRUE(HasTile({5, 310, 315, 570}));
  EXPECT_TRUE(HasTile({320, 310, 630, 570}));
  EXPECT_TRUE(HasTile({270, 1325, 530, 1495}));
  EXPECT_EQ(grid_->RangeH(), 634);
  EXPECT_EQ(grid_->RangeV(), 1499);
}

TEST_F(ListLayoutTest, NowAndNextGivesARowWithOneBroadcastAnEmptySecondSlot) {
  const TDateTime now = TTVBrowser::Now();
  grid_->SetDateRange(std::floor(now) - 1, std::floor(now) + 2);
  // Channel 1 runs one broadcast with nothing next within two hours; channel 2 has two, and 3
  // one again, as the last row.
  const TTVDat* alone = Add(1, now - Hour, now + 3 * Hour, "Lang");
  Add(2, now - Hour, now + Hour, "Jetzt");
  Add(2, now + Hour, now + 2 * Hour, "Danach");
  Add(3, now - Hour, now + 4 * Hour, "Letzte");
  LayOut(TPageStyle::psFastView);
  const int e = grid_->CellExtent(), row = 2 * 15 + 12;
  EXPECT_EQ(CellOf(alone).Bounds, (TRect{0, 0, e, row}));
  EXPECT_TRUE(HasTile({e, 0, 2 * e, row}));
  EXPECT_FALSE(HasTile({e, 2 * row, 2 * e, 3 * row}));
  EXPECT_EQ(Tiles().size(), 5u);
  EXPECT_EQ(grid_->RangeH(), 2 * e);
  EXPECT_EQ(grid_->RangeV(), 3 * row);
}

TEST_F(ListLayoutTest, TheDetailListIsAsHighAsItsCellsMeasureWithADayLinePerDay) {
  grid_->SetDateRange(Day, Day + 2);
  // Channel 1 is the active one from the start.
  const TTVDat* a = Add(1, Day + 10 * Hour, Day + 11 * Hour, "Abc");
  const TTVDat* b = Add(1, Day + 21 * Hour, Day + 22 * Hour, "Abcdef");
  const TTVDat* c = Add(1, Day + 30 * Hour, Day + 31 * Hour, "A");
  Add(2, Day + 10 * Hour, Day + 11 * Hour, "Anderer Sender");
  LayOut(TPageStyle::psDetail);
  const int e = grid_->CellExtent();
  EXPECT_EQ(CellOf(a).Bounds, (TRect{0, 26, e, 26 + 36 + 8}));
  EXPECT_EQ(CellOf(b).Bounds, (TRect{0, 70, e, 70 + 42 + 8}));
  ASSERT_EQ(grid_->DayLines().size(), 2u);
  EXPECT_EQ(grid_->DayLines()[1].Bounds, (TRect{0, 120, e, 146}));
  EXPECT_EQ(CellOf(c).Bounds, (TRect{0, 146, e, 146 + 32 + 8}));
  EXPECT_EQ(grid_->RangeV(), 186);
  // Each day's blocks set the jumps again: the last evening's is kept.
  EXPECT_EQ(grid_->EdgeTops()[TTVBrowser::EdgeEvening], 186);
  EXPECT_EQ(grid_->EdgeTops()[TTVBrowser::EdgeMorning], 120);
}

TEST_F(ListLayoutTest, DaysAreColumnsAndFullerDayPartsAreMeasuredInLessDetail) {
  grid_->SetDateRange(Day, Day + 2);
  // Every broadcast is a favourite.
  struct TAllFavourites : TRemarkQueries {
    TCastMark favorite;
    TCastMark* FindFavoriteOfCast(const TTVDat&) override { return &favorite; }
    TCastMark* FindReminderOfCast(const TTVDat&) override { return nullptr; }
    TRecordMark* FindRecordOfCast(const TTVDat&) override { return nullptr; }
  } all;
  grid_->SetRemarkQueries(&all);
  for (int i = 0; i < 10; ++i) Add(1, Day + 10 * Hour + i * Minute, Day + 11 * Hour, "A");  // day: class 1
  const TTVDat* evening = Add(1, Day + 21 * Hour, Day + 22 * Hour, "Ab");                    // evening: class 0
  const TTVDat* next = Add(2, Day + 30 * Hour, Day + 31 * Hour, "Abc");
  LayOut(TPageStyle::psFavor);
  const int e = grid_->CellExtent();
  EXPECT_EQ(measuredClasses_, (std::vector<std::uint8_t>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}));
  EXPECT_EQ(CellOf(evening).Bounds, (TRect{0, 26 + 10 * 38, e, 26 + 10 * 38 + 40}));
  EXPECT_EQ(CellOf(evening).SizeClass, 0);
  ASSERT_EQ(grid_->DayLines().size(), 2u);
  EXPECT_EQ(grid_->DayLines()[1].Bounds, (TRect{e, 0, 2 * e, 26}));
  EXPECT_EQ(CellOf(next).Bounds, (TRect{e, 26, 2 * e, 26 + 42}));
  EXPECT_EQ(grid_->RangeH(), 2 * e);
  EXPECT_EQ(grid_->RangeV(), 26 + 10 * 38 + 40);
  grid_->SetRemarkQueries(nullptr);
}

TEST_F(ListLayoutTest, DaysWithoutMarksShowOneDayLine) {
  LayOut(TPageStyle::psFavor);
  ASSERT_EQ(grid_->DayLines().size(), 1u);
  EXPECT_EQ(grid_->DayLines()[0].Bounds, (TRect{0, 0, grid_->CellExtent(), 26}));
  EXPECT_DOUBLE_EQ(std::floor(grid_->DayLines()[0].Date), Day);
}

TEST_F(ListLayoutTest, TheSingleBroadcastTakesTheWindowWidth) {
  const TTVDat* focus = Add(1, Day + 10 * Hour, Day + 11 * Hour, "Einzeln");
  grid_->resize(700, 300);
  grid_->SetPageStyle(TPageStyle::psSingle);
  // The filter shows the grid's focus broadcast; stand in for it here.
  grid_->FilterCells();
  const_cast<TCell&>(CellOf(focus)).Score = 1;
  SingleLayout(*grid_, layer_->Drawer());
  EXPECT_EQ(CellOf(focus).Bounds, (TRect{0, 0, 694, 30 + 14 + 6}));
  EXPECT_TRUE(HasTile({0, 0, 694, 50}));
  EXPECT_EQ(grid_->RangeH(), 694);
  // Never narrower than half a cell; without a shown broadcast the tile is empty.
  const_cast<TCell&>(CellOf(focus)).Score = 0;
  grid_->resize(100, 300);
  grid_->BuildLayout();
  EXPECT_TRUE(HasTile({0, 0, grid_->CellExtent() / 2, 0}));
  EXPECT_EQ(grid_->RangeV(), 0);
}

}  // namespace
}  // namespace qv::test
