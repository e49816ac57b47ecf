#include "grid/layouts/shown_cells.h"

#include "foundation/graphics/bitmap_effects.h"
#include "foundation/listings/tvd.h"

#include <algorithm>

namespace qv {
namespace {

std::span<TCell* const> Between(const std::vector<TCell*>& cells, TDateTime from, TDateTime to) {
  const auto startsBefore = [](const TCell* cell, TDateTime time) { return cell->Dat->Start < time; };
  const auto first = std::lower_bound(cells.begin(), cells.end(), from, startsBefore);
  const auto last = std::lower_bound(first, cells.end(), to, startsBefore);
  return {first, last};
}

const std::vector<TCell*> NoCells;

}  // namespace

TShownCells::TShownCells(const TCellList& cells) {
  for (const auto& cell : cells) {
    if (cell->Score == 0 || !cell->Dat) continue;
    all_.push_back(cell.get());
    byChannel_[cell->Dat->ChannelId].push_back(cell.get());
  }
}

std::span<TCell* const> TShownCells::InRange(std::int32_t channelId, TDateTime from, TDateTime to) const {
  if (channelId < 1) return Between(all_, from, to);
  const auto found = byChannel_.find(channelId);
  return Between(found == byChannel_.end() ? NoCells : found->second, from, to);
}

int TShownCells::MostOfOneChannel(TDateTime from, TDateTime to) const {
  std::size_t most = 0;
  for (const auto& [channel, cells] : byChannel_) most = std::max(most, Between(cells, from, to).size());
  return static_cast<int>(most);
}

int TShownCells::ShortestDuration() const {
  int shortest = 60;
  for (const TCell* cell : all_) shortest = std::min(shortest, TVD::GetDurationMinutes(*cell->Dat));
  return shortest;
}

int TShownCells::LargestPictureSum(TDateTime from, TDateTime to, int width, bool showPictures) const {
  if (!showPictures) return 0;
  int largest = 0;
  for (const auto& [channel, cells] : byChannel_) largest = std::max(largest, PictureSum(Between(cells, from, to), width, true));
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
