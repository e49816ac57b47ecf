// One column per day, CellExtent wide, under its day line; cells as high as their painter
// measures them, in less detail the fuller the day part. A column stops taking cells at 32000
// pixels; the rest of its cells are hidden.
#include "grid/layouts/day_part_blocks.h"
#include "grid/layouts/layout_metrics.h"
#include "grid/layouts/page_layouts.h"
#include "grid/layouts/shown_cells.h"
#include "grid/tiles/cache_site.h"

#include <algorithm>

namespace qv {
namespace {

constexpr int ColumnHeightLimit = 32000;

// Full detail for a few cells, down to the title line for many.
std::uint8_t SizeClassFor(std::size_t count) {
  if (count < 9) return 0;
  if (count <= 24) return 1;
  if (count <= 40) return 2;
  return 3;
}

}  // namespace

void DaysLayout(TTVBrowser& grid, const TCellDrawer& drawer) {
  const TShownCells shown(grid.Cells());
  const int extent = grid.CellExtent();
  TNowPosition now(TTVBrowser::Now());
  int left = -extent, right = 0, y = 0, maxY = 0;
  bool columnDue = true;
  const TDayPartBlocks walk = DayPartBlocks(grid.FromDate(), grid.ToDate(), false);
  for (const TDayPartSpan& block : walk.Blocks) {
    const auto cells = shown.InRange(0, block.Start, block.End);
    const std::uint8_t sizeClass = SizeClassFor(cells.size());
    if (block.Part == dpNight) columnDue = true;
    SetDayPartEdge(grid, block.Part, y);
    if (cells.empty()) continue;
    if (columnDue) {
      left += extent;
      right += extent;
      maxY = std::max(maxY, y);
      y = grid.AddDayline(left, 0, right - left, block.Start);
      columnDue = false;
    }
    TCachesite* tile = NewTile(grid, {left, y, right, y});
    for (TCell* cell : cells) {
      if (y >= ColumnHeightLimit) {
        cell->Score = 0;
        continue;
      }
      const int height = MeasureCell(grid, drawer, *cell, right - left, sizeClass) + 6;
      PlaceCell(*cell, {left, y, right, y + height}, tile);
      now.Take(*cell);
      y += height;
    }
    if (tile) tile->Bounds.Bottom = y;
  }
  if (right + maxY == 0) grid.AddDayline(0, 0, extent, walk.Beyond.Start - 1);
  maxY = std::max(maxY, y);
  grid.EdgeTops()[TTVBrowser::EdgeNow] = now.Top();
  grid.SetScrollRanges(right, maxY);
}

}  // namespace qv
