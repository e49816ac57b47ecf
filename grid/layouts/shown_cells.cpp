#include "grid/layouts/shown_cells.h"

#include "foundation/graphics/bitmap_effects.h"
#include "foundation/listings/tvd.h"

#include <algorithm>

namespace qv {

void TShownCells::TTimeOrdered::Add(TCell* cell) {
  cells.push_back(cell);
  starts.push_back(cell->Dat->Start);
}

std::span<TCell* const> TShownCells::TTimeOrdered::Between(TDateTime from, TDateTime to) const {
  const auto first = std::lower_bound(starts.begin(), starts.end(), from);
  const auto last = std::lower_bound(first, starts.end(), to);
  return {cells.begin() + (first - starts.begin()), cells.begin() + (last - starts.begin())};
}

TShownCells::TShownCells(const TCellList& cells) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    PrefetchCellAhead(cells, i);
    TCell* cell = cells[i].get();
    if (cell->Score == 0 || !cell->Dat) continue;
    all_.Add(cell);
    byChannel_[cell->Dat->ChannelId].Add(cell);
  }
}

std::span<TCell* const> TShownCells::InRange(std::int32_t channelId, TDateTime from, TDateTime to) const {
  if (channelId < 1) return all_.Between(from, to);
  const auto found = byChannel_.find(channelId);
  if (found == byChannel_.end()) return {};
  return found->second.Between(from, to);
}

int TShownCells::MostOfOneChannel(TDateTime from, TDateTime to) const {
  std::size_t most = 0;
  for (const auto& [channel, cells] : byChannel_) most = std::max(most, cells.Between(from, to).size());
  return static_cast<int>(most);
}

int TShownCells::ShortestDuration() const {
  int shortest = 60;
  for (const TCell* cell : all_.cells) shortest = std::min(shortest, TVD::GetDurationMinutes(*cell->Dat));
  return shortest;
}

int TShownCells::LargestPictureSum(TDateTime from, TDateTime to, int width, bool showPictures) const {
  if (!showPictures) return 0;
  int largest = 0;
  for (const auto& [channel, cells] : byChannel_) largest = std::max(largest, PictureSum(cells.Between(from, to), width, true));
  return largest;
}

int FittedPictureHeight(const TCell& cell, int width) {
  if (!cell.Dat || !cell.Dat->Picture) return 0;
  const TPixelBuffer& pixels = cell.Dat->Picture->Pixels();
  return FitImageSize(pixels.Width(), pixels.Height(), width, 0, false).Y;
}

int PictureSum(std::span<TCell* const> cells, int width, bool showPictures) {
  if (!showPictures) return 0;
  int sum = 0;
  for (const TCell* cell : cells) sum += FittedPictureHeight(*cell, width);
  return sum;
}

}  // namespace qv
