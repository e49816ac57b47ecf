/*
 * Equips a new tile layer with painters and layouts before the grid takes it, since the move
 * empties layer.
 */
#include "grid/layouts/grid_drawing.h"

#include "grid/layouts/page_layouts.h"
#include "grid/painters/cell_painters.h"
#include "grid/tiles/tile_layer.h"

namespace qv {

void SetUpGridDrawing(TTVBrowser& grid) {
  auto layer = std::make_unique<TTileLayer>(grid);
  InstallCellPainters(layer->Drawer());
  InstallPageLayouts(grid, *layer);
  grid.SetTileLayer(std::move(layer));
}

}  // namespace qv
