// The active channel as one list, CellExtent wide, each cell as high as its painter measures
// it; a day line opens every day that has broadcasts.
#include "grid/layouts/day_part_blocks.h"
#include "grid/layouts/layout_metrics.h"
#include "grid/layouts/page_layouts.h"
#include "grid/layouts/shown_cells.h"
#include "grid/tiles/cache_site.h"

namespace qv {

void DetailLayout(TTVBrowser& grid, const TCellDrawer& drawer) {
  const TShownCells shown(grid.Cells());
  const int extent = grid.CellExtent();
  TNowPosition now(TTVBrowser::Now());
  int y = 0;
  bool dayLineDue = true;
  for (const TDayPartSpan& block : DayPartBlocks(grid.FromDate(), grid.ToDate(), false).Blocks) {
    const auto cells = shown.InRange(0, block.Start, block.End);
    if (block.Part == dpNight) dayLineDue = true;
    SetDayPartEdge(grid, block.Part, y);
    if (cells.empty()) continue;
    if (dayLineDue) {
      y += grid.AddDayline(0, y, extent, block.Start);
      dayLineDue = false;
    }
    TCachesite* tile = NewTile(grid, {0, y, extent, y});
    for (TCell* cell : cells) {
      const int height = MeasureCell(grid, drawer, *cell, extent, 0) + 8;
      PlaceCell(*cell, {0, y, extent, y + height}, tile);
      now.Take(*cell);
      y += height;
      if (tile) tile->Bounds.Bottom = y;
    }
  }
  grid.EdgeTops()[TTVBrowser::EdgeNow] = now.Top();
  grid.SetScrollRanges(extent, y);
}

}  // namespace qv
