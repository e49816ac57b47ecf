// The single broadcast: one tile as wide as the window allows, as high as the painter
// measures the broadcast.
#include "grid/layouts/layout_metrics.h"
#include "grid/layouts/page_layouts.h"
#include "grid/layouts/shown_cells.h"

#include "foundation/base/number_utils.h"

namespace qv {

void SingleLayout(TTVBrowser& grid, const TCellDrawer& drawer) {
  const int width = ClampInt(grid.width() - 6, grid.CellExtent() / 2, 32000);
  const TShownCells shown(grid.Cells());
  TCell* cell = shown.All().empty() ? nullptr : shown.All().front();
  const int height = cell ? MeasureCell(grid, drawer, *cell, width, 0) + 6 : 0;
  TCachesite* tile = NewTile(grid, {0, 0, width, height});
  if (cell) PlaceCell(*cell, {0, 0, width, height}, tile);
  grid.SetScrollRanges(width, height);
}

}  // namespace qv
