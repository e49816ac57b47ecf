// The single broadcast: one tile as wide as the window allows, as high as the painter
// measures the broadcast.
#include "grid/layouts/layout_metrics.h"
#include "grid/layouts/page_layouts.h"
#include "grid/layouts/shown_cells.h"

#include "foundation/base/number_utils.h"

namespace qv {
namespace {

// The tile's width beside a vertical scroll bar of that thickness.
int TileWidth(const TTVBrowser& grid, int bar) { return ClampInt(grid.width() - bar - 6, grid.CellExtent() / 2, 32000); }

}  // namespace

void SingleLayout(TTVBrowser& grid, const TCellDrawer& drawer) {
  const TShownCells shown(grid.Cells());
  TCell* cell = shown.All().empty() ? nullptr : shown.All().front();
  int width = TileWidth(grid, 0);
  int height = cell ? MeasureCell(grid, drawer, *cell, width, 0) + 6 : 0;
  // A broadcast taller than the grid brings the vertical scroll bar: its texts wrap beside
  // the bar, not under it.
  const int bar = grid.VertScrollBar().RealButtonSize();
  if (cell && bar > 0 && height > grid.height() - 2 * grid.frameWidth()) {
    width = TileWidth(grid, bar);
    height = MeasureCell(grid, drawer, *cell, width, 0) + 6;
  }
  TCachesite* tile = NewTile(grid, {0, 0, width, height});
  if (cell) PlaceCell(*cell, {0, 0, width, height}, tile);
  grid.SetScrollRanges(width, height);
}

}  // namespace qv
