#pragma once
// The time range of a grid cut into day-part blocks (night, morning, day, evening), as the
// layouts by day parts walk it.
#include "grid/cells/day_part.h"

#include <vector>

namespace qv {

struct TDayPartBlocks {
  std::vector<TDayPartSpan> Blocks;
  // The block after the last one, which reaches beyond the range and ends the walk.
  TDayPartSpan Beyond;
};

// From the day part of from on, its start moved to from itself when startAtFrom, its end
// limited to to; each next block is the part a little (0.001 days) after the previous end, and
// the walk ends with the first block whose end lies after to. Ranges are meant to end on a
// part's boundary.
TDayPartBlocks DayPartBlocks(TDateTime from, TDateTime to, bool startAtFrom);

}  // namespace qv
