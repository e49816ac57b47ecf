#include "grid/cells/cell_list.h"

#include <algorithm>

#include "foundation/listings/tvd.h"

namespace qv {

TCellList MakeCells(const TVD* data) {
  TCellList cells;
  RemakeCells(cells, data);
  return cells;
}

void RemakeCells(TCellList& cells, const TVD* data) {
  const std::size_t count = data ? data->Records.size() : 0;
  cells.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (cells[i])
      *cells[i] = TCell{};
    else
      cells[i] = std::make_unique<TCell>();
    cells[i]->Dat = data->Records[i];
  }
}

void SortCells(TCellList& cells, std::uint8_t order) {
  // Cells without a broadcast go first, as if their channel and start were 0.
  const auto channel = [](const TCell& c) { return c.Dat ? c.Dat->ChannelId : 0; };
  const auto start = [](const TCell& c) { return c.Dat ? c.Dat->Start : 0.0; };
  if (order == coChannelThenTime) {
    std::sort(cells.begin(), cells.end(), [&](const auto& a, const auto& b) {
      if (channel(*a) != channel(*b)) return channel(*a) < channel(*b);
      return start(*a) < start(*b);
    });
  } else if (order == coTimeThenChannel) {
    std::sort(cells.begin(), cells.end(), [&](const auto& a, const auto& b) {
      if (start(*a) != start(*b)) return start(*a) < start(*b);
      return channel(*a) < channel(*b);
    });
  }
}

}  // namespace qv
