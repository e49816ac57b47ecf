#include "grid/layouts/day_part_blocks.h"

#include <algorithm>

namespace qv {

TDayPartBlocks DayPartBlocks(TDateTime from, TDateTime to, bool startAtFrom) {
  TDayPartBlocks walk;
  TDayPartSpan block = DayPartOf(from);
  if (startAtFrom) block.Start = from;
  block.End = std::min(block.End, to);
  for (;;) {
    walk.Blocks.push_back(block);
    const TDateTime end = block.End;
    block = DayPartOf(end + 0.001);
    // Beyond the dates DayPartOf places (it then answers with now), the walk would not advance.
    if (block.End > to || block.End <= end) break;
  }
  walk.Beyond = block;
  return walk;
}

}  // namespace qv
