#include "grid/cells/cell_list.h"

#include <algorithm>
#include <tuple>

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
  if (order != coChannelThenTime && order != coTimeThenChannel) return;
  // The keys side by side in one array: a week's cells sort without chasing each broadcast.
  // Cells without a broadcast go first, as if their channel and start were 0; equal keys keep
  // their order.
  struct TKey {
    std::int32_t channel;
    TDateTime start;
    std::size_t at;
  };
  std::vector<TKey> keys(cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const TTVDat* dat = cells[i]->Dat;
    keys[i] = {dat ? dat->ChannelId : 0, dat ? dat->Start : 0.0, i};
  }
  if (order == coChannelThenTime)
    std::sort(keys.begin(), keys.end(), [](const TKey& a, const TKey& b) {
      return std::tie(a.channel, a.start, a.at) < std::tie(b.channel, b.start, b.at);
    });
  else
    std::sort(keys.begin(), keys.end(), [](const TKey& a, const TKey& b) {
      return std::tie(a.start, a.channel, a.at) < std::tie(b.start, b.channel, b.at);
    });
  TCellList sorted(cells.size());
  for (std::size_t i = 0; i < keys.size(); ++i) sorted[i] = std::move(cells[keys[i].at]);
  cells.swap(sorted);
}

}  // namespace qv
