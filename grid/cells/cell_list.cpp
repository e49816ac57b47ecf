#include "grid/cells/cell_list.h"

#include <algorithm>
#include <bit>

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

namespace {

// A start as an unsigned number of the same order: the sign bit set for positive values, every
// bit flipped for negative ones; -0 counts as 0.
std::uint64_t OrderedBits(TDateTime start) {
  const auto bits = std::bit_cast<std::uint64_t>(start == 0 ? 0.0 : start);
  return bits >> 63 ? ~bits : bits | (std::uint64_t{1} << 63);
}

std::uint64_t OrderedBits(std::int32_t channel) { return static_cast<std::uint32_t>(channel) ^ 0x80000000u; }

}  // namespace

void PrefetchCellAhead(const TCellList& cells, std::size_t i) {
  constexpr std::size_t CellDistance = 16, RecordDistance = 8;
  if (i + CellDistance < cells.size()) __builtin_prefetch(cells[i + CellDistance].get());
  if (i + RecordDistance < cells.size()) __builtin_prefetch(cells[i + RecordDistance]->Dat);
}

void SortCells(TCellList& cells, std::uint8_t order) {
  if (order != coChannelThenTime && order != coTimeThenChannel) return;
  // The keys side by side in one array, each packed into two numbers (channel, start and place
  // in the list, in the order's sequence): a week's cells sort without chasing each broadcast.
  // Cells without a broadcast go first, as if their channel and start were 0; equal keys keep
  // their order.
  struct TKey {
    std::uint64_t high, low;
    bool operator<(const TKey& other) const { return high < other.high || (high == other.high && low < other.low); }
  };
  std::vector<TKey> keys(cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i) {
    PrefetchCellAhead(cells, i);
    const TTVDat* dat = cells[i]->Dat;
    const std::uint64_t channel = OrderedBits(dat ? dat->ChannelId : 0), start = OrderedBits(dat ? dat->Start : 0.0);
    if (order == coChannelThenTime)
      keys[i] = {channel << 32 | start >> 32, start << 32 | i};
    else
      keys[i] = {start, channel << 32 | i};
  }
  std::sort(keys.begin(), keys.end());
  TCellList sorted(cells.size());
  for (std::size_t i = 0; i < keys.size(); ++i) sorted[i] = std::move(cells[keys[i].low & 0xFFFFFFFFu]);
  cells.swap(sorted);
}

}  // namespace qv
