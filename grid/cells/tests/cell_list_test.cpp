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

}  // namespace
}  // namespace qv::test
