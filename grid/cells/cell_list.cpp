#include "grid/cells/cell_list.h"

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

#include "foundation/listings/tvd.h"

namespace qv {

namespace {

// A start as an unsigned number of the same order: the sign bit set for positive values, every
// bit flipped for negative ones; -0 counts as 0.
std::uint64_t OrderedBits(TDateTime start) {
  const auto bits = std::bit_cast<std::uint64_t>(start == 0 ? 0.0 : start);
  return bits >> 63 ? ~bits : bits | (std::uint64_t{1} << 63);
}

std::uint64_t OrderedBits(std::int32_t channel) { return static_cast<std::uint32_t>(channel) ^ 0x80000000u; }

bool SortedOrder(std::uint8_t order) { return order == coChannelThenTime || order == coTimeThenChannel; }

struct TKey {
  std::uint64_t high, low;
};

// Stable by the keys' upper 96 bits, which is their order: the lower 32 are the places, already
// rising. A radix sort a byte at a time from the lowest, which leaves out the bytes all keys
// share (the top bytes of the starts of a week, of the channel ids).
void SortKeys(std::vector<TKey>& keys) {
  constexpr int Digits = 12;
  const auto digit = [](const TKey& key, int d) {
    return static_cast<std::size_t>(d < 4 ? key.low >> (32 + 8 * d) : key.high >> (8 * (d - 4))) & 0xFF;
  };
  std::vector<std::array<std::size_t, 256>> counts(Digits);
  for (const TKey& key : keys)
    for (int d = 0; d < Digits; ++d) ++counts[d][digit(key, d)];
  std::vector<TKey> buffer(keys.size());
  for (int d = 0; d < Digits; ++d) {
    std::array<std::size_t, 256>& next = counts[d];
    if (std::find(next.begin(), next.end(), keys.size()) != next.end()) continue;
    std::size_t place = 0;
    for (std::size_t& count : next) place += std::exchange(count, place);
    for (const TKey& key : keys) buffer[next[digit(key, d)]++] = key;
    keys.swap(buffer);
  }
}

// The places 0 to count - 1 in the order of their broadcasts (datAt(i), which may be missing):
// the keys side by side in one array, each packed into two numbers (channel, start and place,
// in the order's sequence), so that a week sorts without chasing each broadcast. Places without
// a broadcast go first, as if their channel and start were 0; equal keys keep their order.
template <typename DatAt>
std::vector<std::uint32_t> SortedPlaces(std::size_t count, std::uint8_t order, DatAt datAt) {
  std::vector<TKey> keys(count);
  for (std::size_t i = 0; i < count; ++i) {
    const TTVDat* dat = datAt(i);
    const std::uint64_t channel = OrderedBits(dat ? dat->ChannelId : 0), start = OrderedBits(dat ? dat->Start : 0.0);
    if (order == coChannelThenTime)
      keys[i] = {channel << 32 | start >> 32, start << 32 | i};
    else
      keys[i] = {start, channel << 32 | i};
  }
  SortKeys(keys);
  std::vector<std::uint32_t> places(count);
  for (std::size_t i = 0; i < count; ++i) places[i] = static_cast<std::uint32_t>(keys[i].low);
  return places;
}

}  // namespace

TCellList MakeCells(const TVD* data) {
  TCellList cells;
  RemakeCells(cells, data);
  return cells;
}

void RemakeCells(TCellList& cells, const TVD* data, std::uint8_t order) {
  const std::size_t count = data ? data->Records.size() : 0;
  std::vector<std::uint32_t> places;
  if (count >= 2 && SortedOrder(order)) {
    const auto& records = data->Records;
    places = SortedPlaces(count, order, [&](std::size_t i) {
      if (i + 8 < count) __builtin_prefetch(records[i + 8]);
      return records[i];
    });
  }
  // The objects stay where they are and take the broadcasts in list order, so that a pass in
  // list order walks the cells in the order they were made.
  cells.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (cells[i])
      *cells[i] = TCell{};
    else
      cells[i] = std::make_unique<TCell>();
    cells[i]->Dat = data->Records[places.empty() ? i : places[i]];
  }
}

void SortCells(TCellList& cells, std::uint8_t order) {
  if (!SortedOrder(order)) return;
  const std::vector<std::uint32_t> places = SortedPlaces(cells.size(), order, [&](std::size_t i) {
    PrefetchCellAhead(cells, i);
    return cells[i]->Dat;
  });
  TCellList sorted(cells.size());
  for (std::size_t i = 0; i < places.size(); ++i) sorted[i] = std::move(cells[places[i]]);
  cells.swap(sorted);
}

}  // namespace qv
