#include "grid/cells/cell_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "grid/cells/tests/cell_fixture.h"

namespace qv::test {
namespace {

std::vector<const TTVDat*> DatsOf(const TCellList& cells) {
  std::vector<const TTVDat*> dats;
  for (const auto& cell : cells) dats.push_back(cell->Dat);
  return dats;
}

// Cells remade in an order hold the broadcasts as the sort of cells made in the data's order
// puts them, ties and a missing broadcast included, in the objects the list held.
TEST_F(CellTest, CellsRemadeInAnOrderMatchTheSortedCellsAndKeepTheirObjects) {
  for (const TCast& cast : {TCast{2, Day + 9 * Hour}, TCast{1, Day + 12 * Hour}, TCast{1, Day + 9 * Hour},
                            TCast{3, Day + 9 * Hour}, TCast{1, Day + 9 * Hour}, TCast{-4, Day - 2 * Hour},
                            TCast{2, Day + 8 * Hour}})
    Add(cast);
  data_.Records.insert(data_.Records.begin() + 3, nullptr);
  for (const std::uint8_t order : {coUnsorted, coChannelThenTime, coTimeThenChannel}) {
    TCellList sorted = MakeCells(&data_);
    SortCells(sorted, order);
    TCellList remade = MakeCells(&data_);
    std::vector<const TCell*> objects;
    for (const auto& cell : remade) objects.push_back(cell.get());
    remade.front()->Score = 1;
    RemakeCells(remade, &data_, order);
    EXPECT_EQ(DatsOf(remade), DatsOf(sorted)) << int(order);
    for (std::size_t i = 0; i < remade.size(); ++i) EXPECT_EQ(remade[i].get(), objects[i]) << int(order);
    EXPECT_EQ(remade.front()->Score, 0) << int(order);
  }
  std::erase(data_.Records, nullptr);
}

// The passes over every cell read a broadcast's start, end and channel from its cell: whatever
// order the cells are made in, each holds its own broadcast's, for starts before, at and after
// 0, channels of any sign and a broadcast without a stop (an hour long).
TEST_F(CellTest, EveryCellHoldsTheStartEndAndChannelOfItsOwnBroadcast) {
  for (const TCast& cast : {TCast{2, Day + 9 * Hour, Day + 10 * Hour}, TCast{-7, -3.25, -3.0}, TCast{1, 0.0, 0.0},
                            TCast{2147483647, 1e9, 1e9 + Hour}, TCast{3, -0.0, Hour}, TCast{1, Day + 9 * Hour, 0.0},
                            TCast{-2147483647 - 1, Day, Day + Minute}})
    Add(cast);
  data_.Records.back()->Stop = 0;  // read as one hour after the start
  data_.Records.insert(data_.Records.begin() + 2, nullptr);
  for (const std::uint8_t order : {coUnsorted, coChannelThenTime, coTimeThenChannel}) {
    TCellList cells;
    RemakeCells(cells, &data_, order);
    ASSERT_EQ(cells.size(), data_.Records.size()) << int(order);
    for (const auto& cell : cells) {
      const TTVDat* dat = cell->Dat;
      EXPECT_EQ(cell->Start, dat ? dat->Start : 0.0) << int(order);
      EXPECT_EQ(cell->End, dat ? dat->GetEndTime() : 0.0) << int(order);
      EXPECT_EQ(cell->ChannelId, dat ? dat->ChannelId : 0) << int(order);
    }
    SortCells(cells, order == coChannelThenTime ? coTimeThenChannel : coChannelThenTime);
    for (const auto& cell : cells) EXPECT_EQ(cell->Start, cell->Dat ? cell->Dat->Start : 0.0) << int(order);
  }
  std::erase(data_.Records, nullptr);
}

}  // namespace
}  // namespace qv::test
