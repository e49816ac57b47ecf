/*
 * Indexes the cells that have a score and a broadcast once, in list order, then answers range and
 * height questions from that index. Each cell goes into one set for all channels and one for its
 * own channel, where equal places in the arrays mean the same broadcast. Ranges come from binary
 * searches over the copied starts. Cells and pictures are borrowed, so they must outlive the
 * index.
 */
#include "grid/layouts/shown_cells.h"

#include "foundation/graphics/bitmap_effects.h"
#include "foundation/graphics/ext_picture.h"
#include "foundation/listings/tvd.h"

#include <algorithm>

namespace qv {

void TShownCells::TTimeOrdered::Add(TCell* cell, bool withPictures) {
  cells.push_back(cell);
  starts.push_back(cell->Dat->Start);
  if (withPictures) pictures.push_back(cell->Dat->Picture.get());
}

std::pair<std::size_t, std::size_t> TShownCells::TTimeOrdered::Between(TDateTime from, TDateTime to) const {
  // With starts 5:00, 6:00 and 7:00, the range 6:00 to 7:00 gives [1, 2). The second search begins
  // at first, so a to before from yields an empty range, never a negative count.
  const auto first = std::lower_bound(starts.begin(), starts.end(), from);
  const auto last = std::lower_bound(first, starts.end(), to);
  return {static_cast<std::size_t>(first - starts.begin()), static_cast<std::size_t>(last - starts.begin())};
}

TShownCells::TRange TShownCells::TTimeOrdered::RangeBetween(TDateTime from, TDateTime to) const {
  const auto [first, last] = Between(from, to);
  const std::size_t count = last - first;
  const std::span<const TExtPicture* const> shownPictures(pictures);
  // Without collected pictures the span stays empty, as a subspan at first could reach past its
  // end.
  return {std::span<TCell* const>(cells).subspan(first, count), std::span<const TDateTime>(starts).subspan(first, count),
          pictures.empty() ? shownPictures : shownPictures.subspan(first, count)};
}

TShownCells::TShownCells(const TCellList& cells, bool withPictures) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    PrefetchCellAhead(cells, i);
    TCell* cell = cells[i].get();
    // Add reads through Dat, so a cell without one must be skipped here.
    if (cell->Score == 0 || !cell->Dat) continue;
    all_.Add(cell, withPictures);
    byChannel_[cell->Dat->ChannelId].Add(cell, withPictures);
  }
}

const TShownCells::TTimeOrdered* TShownCells::OfChannel(std::int32_t channelId) const {
  if (channelId < 1) return &all_;
  const auto found = byChannel_.find(channelId);
  return found == byChannel_.end() ? nullptr : &found->second;
}

std::span<TCell* const> TShownCells::InRange(std::int32_t channelId, TDateTime from, TDateTime to) const {
  return RangeOf(channelId, from, to).Cells;
}

TShownCells::TRange TShownCells::RangeOf(std::int32_t channelId, TDateTime from, TDateTime to) const {
  const TTimeOrdered* cells = OfChannel(channelId);
  return cells ? cells->RangeBetween(from, to) : TRange{};
}

int TShownCells::MostOfOneChannel(TDateTime from, TDateTime to) const {
  std::size_t most = 0;
  for (const auto& [channel, cells] : byChannel_) {
    const auto [first, last] = cells.Between(from, to);
    most = std::max(most, last - first);
  }
  return static_cast<int>(most);
}

int TShownCells::ShortestDuration() const {
  // Durations of 45 and 90 give 45; 90 alone, or no cells, gives 60.
  int shortest = 60;
  for (const TCell* cell : all_.cells) shortest = std::min(shortest, TVD::GetDurationMinutes(*cell->Dat));
  return shortest;
}

int TShownCells::LargestPictureSum(TDateTime from, TDateTime to, int width, bool showPictures) const {
  if (!showPictures) return 0;
  int largest = 0;
  for (const auto& [channel, cells] : byChannel_)
    largest = std::max(largest, PictureSum(cells.RangeBetween(from, to).Pictures, width, true));
  return largest;
}

int FittedPictureHeight(const TExtPicture* picture, int width) {
  if (!picture) return 0;
  const TPixelBuffer& pixels = picture->Pixels();
  return FitImageSize(pixels.Width(), pixels.Height(), width, 0, false).Y;
}

int PictureSum(std::span<const TExtPicture* const> pictures, int width, bool showPictures) {
  if (!showPictures) return 0;
  int sum = 0;
  for (const TExtPicture* picture : pictures) sum += FittedPictureHeight(picture, width);
  return sum;
}

}  // namespace qv
