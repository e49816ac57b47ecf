#pragma once
// The shown cells of a grid (score above 0, with a broadcast) as the layouts count them: by
// channel and in time ranges From <= Start < To, with the room their pictures take.
#include "grid/cells/cell_list.h"

#include <cstdint>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qv {

class TExtPicture;

class TShownCells {
public:
  // Ranges are found by start, so each channel's cells, and for "any channel" all cells, must
  // be in time order in the list: channel then time, or time then channel. withPictures
  // collects the broadcasts' pictures beside the cells, for the picture sums and RangeOf.
  explicit TShownCells(const TCellList& cells, bool withPictures = false);

  const std::vector<TCell*>& All() const { return all_.cells; }
  // The cells of a channel (any channel when channelId < 1) with from <= Start < to.
  std::span<TCell* const> InRange(std::int32_t channelId, TDateTime from, TDateTime to) const;
  // The same cells with their starts and pictures (nullptr for none; empty unless collected
  // withPictures), place by place.
  struct TRange {
    std::span<TCell* const> Cells;
    std::span<const TDateTime> Starts;
    std::span<const TExtPicture* const> Pictures;
  };
  TRange RangeOf(std::int32_t channelId, TDateTime from, TDateTime to) const;
  // The largest number of cells one channel has in the range.
  int MostOfOneChannel(TDateTime from, TDateTime to) const;
  // The shortest duration in minutes of all shown cells, starting from 60.
  int ShortestDuration() const;
  // The largest sum of fitted picture heights (PictureSum) that one channel has in the range;
  // collected withPictures.
  int LargestPictureSum(TDateTime from, TDateTime to, int width, bool showPictures) const;

private:
  // Cells in time order with their starts and pictures side by side: a range is found and its
  // pictures summed without reaching into the broadcasts, which a week of many channels holds
  // far beyond the processor's caches.
  struct TTimeOrdered {
    std::vector<TCell*> cells;
    std::vector<TDateTime> starts;
    std::vector<const TExtPicture*> pictures;
    void Add(TCell* cell, bool withPictures);
    // The places [first, last) of the cells with from <= Start < to.
    std::pair<std::size_t, std::size_t> Between(TDateTime from, TDateTime to) const;
    TRange RangeBetween(TDateTime from, TDateTime to) const;
  };
  // The cells of a channel, all cells when channelId < 1; nullptr for a channel without any.
  const TTimeOrdered* OfChannel(std::int32_t channelId) const;

  TTimeOrdered all_;
  std::unordered_map<std::int32_t, TTimeOrdered> byChannel_;
};

// The height of the picture fitted into width (never enlarged); 0 without a picture.
int FittedPictureHeight(const TExtPicture* picture, int width);
// The summed fitted heights of the pictures; 0 unless pictures are shown.
int PictureSum(std::span<const TExtPicture* const> pictures, int width, bool showPictures);

}  // namespace qv
