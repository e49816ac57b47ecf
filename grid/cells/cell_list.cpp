#include "grid/cells/cell_list.h"

#include <algorithm>
#include <array>
#include <bit>
#include <memory>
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

TDateTime StartOfBits(std::uint64_t bits) {
  return std::bit_cast<TDateTime>(bits >> 63 ? bits & ~(std::uint64_t{1} << 63) : ~bits);
}

std::uint64_t OrderedBits(std::int32_t channel) { return static_cast<std::uint32_t>(channel) ^ 0x80000000u; }

std::int32_t ChannelOfBits(std::uint64_t bits) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits) ^ 0x80000000u); }

bool SortedOrder(std::uint8_t order) { return order == coChannelThenTime || order == coTimeThenChannel; }

struct TKey {
  std::uint64_t high, low;
};

// Left uninitialised: every key is written before it is read.
using TKeys = std::unique_ptr<TKey[]>;

// Stable by the keys' upper 96 bits, which is their order: the lower 32 are the places, already
// rising. A radix sort a byte at a time from the lowest, which leaves out the bytes all keys
// share (the top bytes of the starts of a week, of the channel ids).
void SortKeys(TKeys& keys, std::size_t count) {
  constexpr int Digits = 12;
  const auto digit = [](const TKey& key, int d) {
    return static_cast<std::size_t>(d < 4 ? key.low >> (32 + 8 * d) : key.high >> (8 * (d - 4))) & 0xFF;
  };
  std::vector<std::array<std::size_t, 256>> counts(Digits);
  for (std::size_t i = 0; i < count; ++i)
    for (int d = 0; d < Digits; ++d) ++counts[d][digit(keys[i], d)];
  TKeys buffer;
  for (int d = 0; d < Digits; ++d) {
    std::array<std::size_t, 256>& next = counts[d];
    if (std::find(next.begin(), next.end(), count) != next.end()) continue;
    if (!buffer) buffer = std::make_unique_for_overwrite<TKey[]>(count);
    std::size_t place = 0;
    for (std::size_t& each : next) place += std::exchange(each, place);
    for (std::size_t i = 0; i < count; ++i) buffer[next[digit(keys[i], d)]++] = keys[i];
    keys.swap(buffer);
  }
}

// The places 0 to count - 1 in the order of their broadcasts (datAt(i), which may be missing):
// the keys side by side in one array, each packed into two numbers (channel, start and place,
// in the order's sequence), so that a week sorts without chasing each broadcast. Places without
// a broadcast go first, as if their channel and start were 0; equal keys keep their order.
template <typename DatAt>
TKeys SortedKeys(std::size_t count, std::uint8_t order, DatAt datAt) {
  TKeys keys = std::make_unique_for_overwrite<TKey[]>(count);
  for (std::size_t i = 0; i < count; ++i) {
    const TTVDat* dat = datAt(i);
    const std::uint64_t channel = OrderedBits(dat ? dat->ChannelId : 0), start = OrderedBits(dat ? dat->Start : 0.0);
    if (order == coChannelThenTime)
      keys[i] = {channel << 32 | start >> 32, start << 32 | i};
    else
      keys[i] = {start, channel << 32 | i};
  }
  SortKeys(keys, count);
  return keys;
}

std::uint32_t PlaceOf(const TKey& key) { return static_cast<std::uint32_t>(key.low); }

TDateTime StartOf(const TKey& key, std::uint8_t order) {
  return StartOfBits(order == coChannelThenTime ? key.high << 32 | key.low >> 32 : key.high);
}

std::int32_t ChannelOf(const TKey& key, std::uint8_t order) {
  return ChannelOfBits(order == coChannelThenTime ? key.high >> 32 : key.low >> 32);
}

// The object of cells[i], made when missing, reset for dat.
TCell& ResetCell(TCellList& cells, std::size_t i, TTVDat* dat) {
  if (cells[i])
    *cells[i] = TCell{};
  else
    cells[i] = std::make_unique<TCell>();
  cells[i]->Dat = dat;
  return *cells[i];
}

}  // namespace

TCellList MakeCells(const TVD* data) {
  TCellList cells;
  RemakeCells(cells, data);
  return cells;
}

void RemakeCells(TCellList& cells, const TVD* data, std::uint8_t order) {
  const std::size_t count = data ? data->Records.size() : 0;
  // The objects stay where they are and take the broadcasts in list order, so that a pass in
  // list order walks the cells in the order they were made.
  cells.resize(count);
  if (count < 2 || !SortedOrder(order)) {
    for (std::size_t i = 0; i < count; ++i) {
      TCell& cell = ResetCell(cells, i, data->Records[i]);
      if (!cell.Dat) continue;
      cell.Start = cell.Dat->Start;
      cell.End = cell.Dat->GetEndTime();
      cell.ChannelId = cell.Dat->ChannelId;
    }
    return;
  }
  // Each broadcast is read once, in the data base's order, in which they lie in memory: the
  // keys give the start and the channel, the ends wait beside them.
  const auto& records = data->Records;
  const auto ends = std::make_unique_for_overwrite<TDateTime[]>(count);
  const TKeys keys = SortedKeys(count, order, [&](std::size_t i) {
    if (i + 8 < count) __builtin_prefetch(records[i + 8]);
    const TTVDat* dat = records[i];
    ends[i] = dat ? dat->GetEndTime() : 0;
    return dat;
  });
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t place = PlaceOf(keys[i]);
    TCell& cell = ResetCell(cells, i, records[place]);
    cell.Start = StartOf(keys[i], order);
    cell.End = ends[place];
    cell.ChannelId = ChannelOf(keys[i], order);
  }
}

void SortCells(TCellList& cells, std::uint8_t order) {
  if (!SortedOrder(order)) return;
  const TKeys keys = SortedKeys(cells.size(), order, [&](std::size_t i) {
    PrefetchCellAhead(cells, i);
    return cells[i]->Dat;
  });
  TCellList sorted(cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i) sorted[i] = std::move(cells[PlaceOf(keys[i])]);
  cells.swap(sorted);
}

}  // namespace qv
