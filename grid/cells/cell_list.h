#pragma once
// The cells of a grid, one per broadcast of its data base, and their orders.
#include <cstdint>
#include <memory>
#include <vector>

#include "grid/cells/cell.h"

namespace qv {

class TVD;

using TCellList = std::vector<std::unique_ptr<TCell>>;

// CellOrder values.
constexpr std::uint8_t coUnsorted = 0;
constexpr std::uint8_t coChannelThenTime = 1;
constexpr std::uint8_t coTimeThenChannel = 2;

// A fresh cell for every broadcast of data (none for a missing one), in its list order.
TCellList MakeCells(const TVD* data);
// The same into cells, whose objects are reset and reused: a refresh of a week replaces
// thousands of cells. With an order of SortCells the broadcasts come in that order.
void RemakeCells(TCellList& cells, const TVD* data, std::uint8_t order = coUnsorted);
// Sorts stably by channel id then start, or by start then channel id; other orders
// leave the list as it is. Lists of up to 2^32 cells.
void SortCells(TCellList& cells, std::uint8_t order);
// For a pass over the cells in list order, whose cells and broadcasts lie all over the heap: the
// cell and, for a pass that reads it, the broadcast some steps after cell i are fetched early.
// Cells are a TCellList or pointers to cells.
template <typename Cells>
void PrefetchCellAhead(const Cells& cells, std::size_t i, bool withRecord = true) {
  constexpr std::size_t CellDistance = 32, RecordDistance = 24;
  if (i + CellDistance < cells.size()) __builtin_prefetch(&*cells[i + CellDistance]);
  if (!withRecord || i + RecordDistance >= cells.size()) return;
  // The start lies in another cache line than the channel and the stop.
  if (const TTVDat* dat = cells[i + RecordDistance]->Dat) {
    __builtin_prefetch(&dat->Start);
    __builtin_prefetch(&dat->Stop);
  }
}

}  // namespace qv
