#pragma once
// The shown cells of a grid (score above 0, with a broadcast) as the layouts count them: by
// channel and in time ranges From <= Start < To, with the room their pictures take.
#include "grid/cells/cell_list.h"

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace qv {

class TShownCells {
public:
  // Ranges are found by start, so each channel's cells, and for "any channel" all cells, must
  // be in time order in the list: channel then time, or time then channel.
  explicit TShownCells(const TCellList& cells);

  const std::vector<TCell*>& All() const { return all_.cells; }
  // The cells of a channel (any channel when channelId < 1) with from <= Start < to.
  std::span<TCell* const> InRange(std::int32_t channelId, TDateTime from, TDateTime to) const;
  // The largest number of cells one channel has in the range.
  int MostOfOneChannel(TDateTime from, TDateTime to) const;
  // The shortest duration in minutes of all shown cells, starting from 60.
  int ShortestDuration() const;
  // The largest sum of fitted picture heights (PictureSum) that one channel has in the range.
  int LargestPictureSum(TDateTime from, TDateTime to, int width, bool showPictures) const;

private:
  // Cells in time order with their starts side by side: a range is found without reaching
  // into the broadcasts.
  struct TTimeOrdered {
    std::vector<TCell*> cells;
    std::vector<TDateTime> starts;
    void Add(TCell* cell);
    std::span<TCell* const> Between(TDateTime from, TDateTime to) const;
  };

  TTimeOrdered all_;
  std::unordered_map<std::int32_t, TTimeOrdered> byChannel_;
};

// The height of the cell's picture fitted into width (never enlarged); 0 without a picture.
int FittedPictureHeight(const TCell& cell, int width);
// The summed fitted heights of the cells' pictures; 0 unless pictures are shown.
int PictureSum(std::span<TCell* const> cells, int width, bool showPictures);

}  // namespace qv
