#include <cstdio>

#include "foundation/graphics/tests/test_images.h"
#include "foundation/listings/ch_setup.h"
#include "grid/layouts/layout_metrics.h"
#include "platform/core/clock.h"

#include <cmath>
#include "grid/layouts/tests/layout_fixture.h"

namespace qv::test {
namespace {

using ColumnLayoutTest = LayoutTest;

TEST_F(ColumnLayoutTest, AnEveningBlockSharesItsHeightInWholeLinesAndTheLastCellTakesTheRest) {
  // A title line of 20; three evening broadcasts on channel 1, none on 2 and 3.
  const TTVDat* a = Add(1, Day + 20 * Hour, Day + 21 * Hour, "A");
  const TTVDat* b = Add(1, Day + 21 * Hour, Day + 22 * Hour, "B");
  const TTVDat* c = Add(1, Day + 22 * Hour, Day + 23 * Hour, "C");
  LayOut(TPageStyle::psSummary);
  const int e = grid_->CellExtent();

  // Block 3 x 20 + 6 = 66, times 100 / 84: 78, below the day line that opens the day.
  ASSERT_EQ(grid_->DayLines().size(), 1u);
  EXPECT_EQ(grid_->DayLines()[0].Bounds, (TRect{0, 0, 4 * e, 26}));
  EXPECT_EQ(CellOf(a).Bounds, (TRect{0, 26, e, 46}));
  EXPECT_EQ(CellOf(b).Bounds, (TRect{0, 46, e, 66}));
  EXPECT_EQ(CellOf(c).Bounds, (TRect{0, 66, e, 104}));
  EXPECT_EQ(CellOf(a).Tile, CellOf(c).Tile);
  // The channels without a cell in the block still get its tile.
  EXPECT_TRUE(HasTile({e, 26, 2 * e, 104}));
  EXPECT_TRUE(HasTile({2 * e, 26, 3 * e, 104}));
  EXPECT_EQ(grid_->RangeH(), 3 * e);
  EXPECT_EQ(grid_->RangeV(), 104);
}

TEST_F(ColumnLayoutTest, CellsOutsideTheGenreSelectionGetAQuarterAndPicturesAddTheirHeight) {
  grid_->OnGenreMatch = [](QObject*, const TTVDat& dat, std::uint8_t& value, std::uint8_t) { value = dat.Title != "Dim"; };
  // Morning: the block is 4 x 20 + 8 = 88, a share of 22 each.
  const TTVDat* dim = Add(1, Day + 5 * Hour, Day + 6 * Hour, "Dim");
  TTVDat* pictured = Add(1, Day + 6 * Hour, Day + 7 * Hour, "Bild");
  pictured->Picture = std::make_unique<TExtPicture>();
  ASSERT_TRUE(pictured->Picture->LoadFromData(TPictureKind::Png, test::EncodePng(TPixelBuffer(400, 100))));
  Add(1, Day + 7 * Hour, Day + 8 * Hour, "C");
  Add(1, Day + 8 * Hour, Day + 8.5 * Hour, "D");
  LayOut(TPageStyle::psSummary);
  const int e = grid_->CellExtent();
  // The picture, fitted into the column less 50, widens the block; the share leaves it out.
  const int block = 88 + (e - 50) / 4;
  EXPECT_EQ(RectHeight(CellOf(dim).Bounds), 20);  // 40 / 4, at least a line
  EXPECT_EQ(RectHeight(CellOf(pictured).Bounds), 20 + (e - 5) / 4);
  EXPECT_EQ(grid_->RangeV(), 26 + block);
}

TEST_F(ColumnLayoutTest, APictureWidensTheBlockOfAllColumnsAndLeavesOnlyTheShareOfItsOwn) {
  // Morning: channel 1 busiest with three (66), channel 2's second broadcast with a picture.
  const TTVDat* first = Add(1, Day + 5 * Hour, Day + 6 * Hour, "A");
  Add(1, Day + 6 * Hour, Day + 7 * Hour, "B");
  Add(1, Day + 7 * Hour, Day + 8 * Hour, "C");
  const TTVDat* plain = Add(2, Day + 5 * Hour, Day + 6 * Hour, "Ohne");
  TTVDat* pictured = Add(2, Day + 6 * Hour, Day + 7 * Hour, "Bild");
  pictured->Picture = std::make_unique<TExtPicture>();
  ASSERT_TRUE(pictured->Picture->LoadFromData(TPictureKind::Png, test::EncodePng(TPixelBuffer(400, 100))));
  LayOut(TPageStyle::psSummary);
  const int e = grid_->CellExtent();
  const int block = 66 + (e - 50) / 4;
  // Channel 1 shares the whole block in lines; channel 2 shares it less the picture: 33 each.
  EXPECT_EQ(RectHeight(CellOf(first).Bounds), block / 3 / 20 * 20);
  EXPECT_EQ(CellOf(plain).Bounds, (TRect{e, 26, 2 * e, 46}));
  EXPECT_EQ(CellOf(pictured).Bounds, (TRect{e, 46, 2 * e, 26 + block}));
  EXPECT_EQ(grid_->RangeV(), 26 + block);
}

TEST_F(ColumnLayoutTest, OnOneTimeScaleABroadcastOverMidnightIsFollowedByADayLineInItsColumn) {
  grid_->SetOrderSynchron(true);
  grid_->SetDateRange(Day, Day + 2);
  // The shortest broadcast of 30 minutes is a line of 20: two thirds of a pixel a minute.
  const TTVDat* late = Add(2, Day + 23.5 * Hour, Day + 24.5 * Hour, "Spät");
  const TTVDat* next = Add(2, Day + 24.5 * Hour, Day + 25 * Hour, "Früh");
  LayOut(TPageStyle::psSummary);
  const int e = grid_->CellExtent();
  const int lateTop = MinutesToPixels(23.5 * Hour, 20.0 / 30) + 26;
  EXPECT_EQ(CellOf(late).Bounds.Top, lateTop);
  // The first cell of its column measures from below the top day line: a line high at least.
  EXPECT_EQ(CellOf(late).Bounds.Bottom, lateTop + 20);
  ASSERT_EQ(grid_->DayLines().size(), 2u);
  EXPECT_EQ(grid_->DayLines()[0].Bounds, (TRect{0, 0, 4 * e, 26}));
  EXPECT_EQ(grid_->DayLines()[1].Bounds, (TRect{e, CellOf(late).Bounds.Bottom, 2 * e, CellOf(late).Bounds.Bottom + 26}));
  EXPECT_DOUBLE_EQ(grid_->DayLines()[1].Date, Day + 1);
  // The next broadcast opens a new tile below the day line.
  EXPECT_EQ(CellOf(next).Bounds.Top, CellOf(late).Bounds.Bottom + 26);
  EXPECT_NE(CellOf(next).Tile, CellOf(late).Tile);
  // The columns without cells are tiled in 400s down to the bottom.
  const int bottom = CellOf(next).Bounds.Bottom;
  EXPECT_EQ(grid_->RangeV(), bottom);
  EXPECT_TRUE(HasTile({0, 0, e, 400}));
  EXPECT_TRUE(HasTile({2 * e, 800, 3 * e, std::min(1200, bottom)}));
  // The day-part jumps are those of the first day, on the same scale.
  EXPECT_EQ(grid_->EdgeTops()[TTVBrowser::EdgeEvening], MinutesToPixels(20 * Hour, 20.0 / 30));
}

TEST_F(ColumnLayoutTest, ATallColumnIsSplitOnceATileExceedsAThousandPixels) {
  grid_->SetOrderSynchron(true);
  // Quarter hours, the shortest duration, are a line of 20 each: 26 + 90 x 20 in all.
  for (int i = 0; i < 90; ++i) Add(1, Day + i * 15 * Minute, Day + (i + 1) * 15 * Minute, "S");
  LayOut(TPageStyle::psSummary);
  const int e = grid_->CellExtent();
  EXPECT_EQ(grid_->RangeV(), 26 + 90 * 20);
  // The column's first tile starts at the top and closes past 1000; the last reaches the bottom.
  EXPECT_TRUE(HasTile({0, 0, e, 26 + 49 * 20}));
  EXPECT_TRUE(HasTile({0, 26 + 49 * 20, e, 26 + 90 * 20}));
}

TEST_F(ColumnLayoutTest, AGroupOfMoreThanAThousandChannelsIsLaidOutToItsLastColumn) {
  LoadNumberedLineUp(channels_, 1200);
  grid_->SetDataSources(&data_, &channels_, nullptr);
  grid_->SetOrderSynchron(true);
  const TTVDat* last = Add(1200, Day + 20 * Hour, Day + 21 * Hour, "Zuletzt");
  const TTVDat* first = Add(1, Day + 20 * Hour, Day + 21 * Hour, "Zuerst");
  LayOut(TPageStyle::psSummary);
  const int e = grid_->CellExtent();
  EXPECT_EQ(CellOf(last).Bounds.Left, 1199 * e);
  EXPECT_EQ(CellOf(first).Bounds.Left, 0);
  EXPECT_EQ(grid_->RangeH(), 1200 * e);
  // The day line across them all is tiled in pieces a bitmap can hold.
  int covered = 0;
  for (const auto& tile : Tiles())
    if (tile->Bounds.Top == 0 && tile->Bounds.Bottom == 26) {
      EXPECT_LE(RectWidth(tile->Bounds), 4096);
      covered += RectWidth(tile->Bounds);
    }
  EXPECT_EQ(covered, 1201 * e);
  // Every empty column is tiled, the last ones too.
  EXPECT_TRUE(HasTile({1198 * e, 0, 1199 * e, std::min(400, CellOf(last).Bounds.Bottom)}));
}

TEST_F(ColumnLayoutTest, ANewLayoutScrollsToWhatStartsWithinTheHourAndOnlyThen) {
  ScopedClockOverride clock{{[] { return DateTimeToUnixMilliseconds(Day + 12.5 * Hour); }, [] { return std::int64_t{0}; }}};
  const TDateTime now = TTVBrowser::Now();
  grid_->SetDateRange(std::floor(now), std::floor(now) + 1);
  for (int i = 0; i < 24; ++i) Add(1, std::floor(now) + i * Hour, std::floor(now) + (i + 1) * Hour, "S" + std::to_string(i));
  grid_->resize(300, 150);

  // Nothing starts in the next hour: no motion.
  grid_->SetDateRange(std::floor(now), now);
  LayOut(TPageStyle::psSummary);
  EXPECT_EQ(grid_->EdgeTops()[TTVBrowser::EdgeNow], 0);
  EXPECT_EQ(grid_->SoftAxes(), 0);

  // The next full hour starts within the hour: the grid glides to a third of its height above.
  grid_->SetDateRange(std::floor(now), std::floor(now) + 1);
  grid_->EnsureLayout();
  const TCell* next = nullptr;
  for (const auto& cell : grid_->Cells())
    if (cell->Dat->Start > now && cell->Dat->Start < now + Hour) next = cell.get();
  ASSERT_TRUE(next);
  EXPECT_EQ(grid_->EdgeTops()[TTVBrowser::EdgeNow], next->Bounds.Top);
  EXPECT_EQ(grid_->SoftAxes() & TExtScrollBox::SoftVertical, TExtScrollBox::SoftVertical);
  EXPECT_EQ(grid_->SoftTarget().Y, next->Bounds.Top - grid_->height() / 3);
  grid_->StopSoftScroll();
}

}  // namespace
}  // namespace qv::test
