/*
 * Checks how marks get from their store into the cells, how the running state follows the clock,
 * and how cells are sorted and remade. The update tests start from cells filtered without marks,
 * change the fake store and call an update with a bit mask, counting the repaint callbacks to see
 * which cells changed. Each update works on the state the previous one left, so the order of the
 * calls within a test matters. The remaining tests build cell lists directly and compare them with
 * the data's records.
 */
#include "grid/cells/cell_marks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "grid/cells/running_cells.h"
#include "grid/cells/tests/cell_fixture.h"

namespace qv::test {
namespace {

TEST(CellMarks, RecordStateFollowsTransferStateAndAttempts) {
  struct Case {
    std::uint8_t transfer;
    std::int32_t attempts;
    std::uint8_t state;
  };
  // A positive attempt count wins over the transfer state, so {1, 1} is failed and not pending. A
  // negative count does not mean failure: {0, -1} stays planned.
  for (const Case c : {Case{0, 0, rsPlanned}, Case{1, 0, rsPending}, Case{3, 0, rsPending}, Case{0, 2, rsFailed},
                       Case{1, 1, rsFailed}, Case{0, -1, rsPlanned}}) {
    TRecordMark record;
    record.TransferState = c.transfer;
    record.Attempts = c.attempts;
    EXPECT_EQ(RecordStateOf(&record), c.state) << int(c.transfer) << " " << c.attempts;
  }
  // No record and no store both mean no mark, so callers need not check for null first.
  EXPECT_EQ(RecordStateOf(nullptr), rsNone);
  TTVDat dat;
  EXPECT_EQ(RecordStateOfCast(nullptr, dat), rsNone);
  EXPECT_FALSE(IsFavoriteCast(nullptr, dat));
}

// Offers one shown and one hidden cell: both broadcasts start at 10:00, but channel 3 is outside
// the group, so its cell exists with a Score of 0.
class CellMarkUpdates : public CellTest {
protected:
  void SetUp() override {
    // The line-up has to be loaded before Filter runs below, or both cells would come out hidden.
    CellTest::SetUp();
    shown_ = Add({1, Day + 10 * Hour});
    hidden_ = Add({3, Day + 10 * Hour});
    Filter(TPageStyle::psSummary, Day, &marks_);
  }
  // Favourite, reminder and recording updates share one signature, so this helper runs any of them
  // and returns how many cells asked for a repaint.
  int Updated(void (*update)(TCellList&, TRemarkQueries*, WPARAM, const TCellRepaint&), WPARAM mask) {
    int repainted = 0;
    update(cells_, &marks_, mask, [&](TCell&) { ++repainted; });
    return repainted;
  }
  TFakeMarks marks_;
  TTVDat* shown_ = nullptr;
  TTVDat* hidden_ = nullptr;
};

TEST_F(CellMarkUpdates, FavouriteBitsChooseWhichCellsAreAskedAgain) {
  marks_.favoriteOf = shown_;
  EXPECT_EQ(Updated(UpdateFavoriteMarks, 0), 0);
  // The cell is not yet marked as a favourite, so bit 4 passes it by although the store now knows
  // it.
  EXPECT_EQ(Updated(UpdateFavoriteMarks, 4), 0);  // only favourites are asked whether they stopped
  EXPECT_FALSE(CellOf(shown_).IsFavorite);
  EXPECT_EQ(Updated(UpdateFavoriteMarks, 2), 1);
  EXPECT_TRUE(CellOf(shown_).IsFavorite);

  marks_.favoriteOf = hidden_;
  // The store has dropped shown_ by now, but bit 2 does not take its mark away; that happens with
  // bit 4 on the next line.
  EXPECT_EQ(Updated(UpdateFavoriteMarks, 2), 0);  // added ones are looked for among shown cells only
  EXPECT_EQ(Updated(UpdateFavoriteMarks, 4), 1);
  EXPECT_FALSE(CellOf(shown_).IsFavorite);
  EXPECT_EQ(Updated(UpdateFavoriteMarks, 16), 1);  // every cell
  EXPECT_TRUE(CellOf(hidden_).IsFavorite);
}

TEST_F(CellMarkUpdates, RemindersAndRecordingsAreAskedAgainForTheirBitsOnly) {
  marks_.reminderOf = shown_;
  marks_.recordOf = hidden_;
  EXPECT_EQ(Updated(UpdateReminderMarks, 8), 0);
  EXPECT_EQ(Updated(UpdateReminderMarks, 1), 1);
  EXPECT_TRUE(CellOf(shown_).HasReminder);
  EXPECT_EQ(Updated(UpdateRecordMarks, 16), 0);
  // Unlike bit 2 for favourites, this reaches a hidden cell too.
  EXPECT_EQ(Updated(UpdateRecordMarks, 8), 1);
  EXPECT_EQ(CellOf(hidden_).RecordState, rsPlanned);
  marks_.record.Attempts = 1;
  // Bit 1 serves recordings as well as reminders. The record was already known, but its attempt
  // count turns planned into failed, and that change alone calls for a repaint.
  EXPECT_EQ(Updated(UpdateRecordMarks, 1), 1);
  EXPECT_EQ(CellOf(hidden_).RecordState, rsFailed);
}

TEST_F(CellMarkUpdates, RunningMarksFollowTheClockAndRunningCellsRepaintEachTime) {
  const TDateTime before = Day + 9 * Hour;
  int repainted = 0;
  const TCellRepaint count = [&](TCell&) { ++repainted; };
  TDateTime next = RefreshRunningCells(cells_, before, count);
  EXPECT_EQ(repainted, 0);
  // The next refresh is one step ahead even when nothing runs.
  EXPECT_DOUBLE_EQ(next, before + RunningRefreshStep);

  next = RefreshRunningCells(cells_, Day + 10.5 * Hour, count);
  EXPECT_TRUE(CellOf(shown_).IsRunning);
  EXPECT_FALSE(CellOf(hidden_).IsRunning);  // hidden cells keep theirs
  EXPECT_EQ(repainted, 1);
  EXPECT_DOUBLE_EQ(next, Day + 10.5 * Hour + RunningRefreshStep);
  // At 10:36 the cell is running as before, yet it is painted again, which brings the count to 2.
  RefreshRunningCells(cells_, Day + 10.6 * Hour, count);
  EXPECT_EQ(repainted, 2);
}

// Marks are asked in batches: over many cells each finds its own, those at the batches' seams
// included, and without a store every mark a cell held goes.
TEST_F(CellTest, EveryCellOfAWeekOfMatchesGetsItsOwnMarks) {
  constexpr int Count = 1300;
  for (int i = 0; i < Count; ++i) Add({1, Day + i * Minute});
  cells_ = MakeCells(&data_);
  std::vector<TCell*> cells;
  for (const auto& cell : cells_) cells.push_back(cell.get());
  // The positions lie on both sides of multiples of 256 and at the last cell. The reminder goes
  // one cell further, wrapping from 1299 to 0, and the recording is counted from the end: 255
  // gives 1044.
  for (const int at : {0, 255, 256, 511, 512, 1299}) {
    TFakeMarks marks;
    marks.favoriteOf = cells[at]->Dat;
    marks.reminderOf = cells[(at + 1) % Count]->Dat;
    marks.recordOf = cells[Count - 1 - at]->Dat;
    // The cells are not remade between rounds, so this call must also clear the marks of the round
    // before.
    ReadCellMarks(cells, &marks);
    for (int i = 0; i < Count; ++i) {
      EXPECT_EQ(cells[i]->IsFavorite, i == at) << at << ", cell " << i;
      EXPECT_EQ(cells[i]->HasReminder, i == (at + 1) % Count) << at << ", cell " << i;
      EXPECT_EQ(cells[i]->RecordState, i == Count - 1 - at ? rsPlanned : rsNone) << at << ", cell " << i;
    }
  }
  ReadCellMarks(cells, nullptr);
  EXPECT_TRUE(std::none_of(cells.begin(), cells.end(),
                           [](const TCell* c) { return c->IsFavorite || c->HasReminder || c->RecordState != rsNone; }));
}

TEST_F(CellTest, CellsAreOrderedByChannelThenTimeOrTimeThenChannel) {
  TTVDat* late1 = Add({1, Day + 12 * Hour});
  TTVDat* early2 = Add({2, Day + 8 * Hour});
  TTVDat* early1 = Add({1, Day + 8 * Hour});
  cells_ = MakeCells(&data_);
  ASSERT_EQ(cells_.size(), 3u);
  const auto order = [&] {
    std::vector<TTVDat*> dats;
    for (const auto& cell : cells_) dats.push_back(cell->Dat);
    return dats;
  };
  // Without a sort the cells keep the order in which the records were added.
  EXPECT_EQ(order(), (std::vector<TTVDat*>{late1, early2, early1}));
  SortCells(cells_, coChannelThenTime);
  EXPECT_EQ(order(), (std::vector<TTVDat*>{early1, late1, early2}));
  SortCells(cells_, coTimeThenChannel);
  // Both 8:00 broadcasts come before 12:00, and the lower channel goes first between them.
  EXPECT_EQ(order(), (std::vector<TTVDat*>{early1, early2, late1}));
  EXPECT_TRUE(MakeCells(nullptr).empty());
  // Two broadcasts of one channel and start keep the order they had, and so does a cell
  // without one ahead of them.
  TTVDat* twin = Add({1, Day + 8 * Hour});
  cells_ = MakeCells(&data_);
  // Placed in the middle, so that finding it at the front afterwards is the work of the sort.
  cells_.insert(cells_.begin() + 2, std::make_unique<TCell>());
  for (const std::uint8_t by : {coChannelThenTime, coTimeThenChannel}) {
    SortCells(cells_, by);
    const std::vector<TTVDat*> sorted = order();
    EXPECT_EQ(sorted[0], nullptr) << int(by);
    EXPECT_LT(std::find(sorted.begin(), sorted.end(), early1), std::find(sorted.begin(), sorted.end(), twin)) << int(by);
  }
}

TEST_F(CellTest, RemadeCellsAreFreshForEveryBroadcastWhateverTheListHeld) {
  TTVDat* first = Add({1, Day + 8 * Hour});
  TTVDat* second = Add({1, Day + 9 * Hour});
  // Covers a list that is empty, shorter than the two records, just as long, and longer, so cells
  // are added, reused and dropped.
  for (const std::size_t held : {0u, 1u, 2u, 5u}) {
    TCellList cells;
    for (std::size_t i = 0; i < held; ++i) {
      cells.push_back(std::make_unique<TCell>());
      // Leftovers that would show through if a reused cell were not reset.
      cells.back()->Score = 1;
      cells.back()->IsFavorite = true;
      cells.back()->Bounds = {1, 2, 3, 4};
    }
    RemakeCells(cells, &data_);
    ASSERT_EQ(cells.size(), 2u) << held;
    EXPECT_EQ(cells[0]->Dat, first);
    EXPECT_EQ(cells[1]->Dat, second);
    for (const auto& cell : cells) {
      EXPECT_EQ(cell->Score, 0) << held;
      EXPECT_FALSE(cell->IsFavorite) << held;
      EXPECT_EQ(cell->Bounds, TRect{}) << held;
    }
    RemakeCells(cells, nullptr);
    EXPECT_TRUE(cells.empty());
  }
}

}  // namespace
}  // namespace qv::test
