#pragma once
// Renders everything that lies in one tile into its picture: the background, the cells the
// tile draws, the day lines that cross it and, in debug mode, the cache figures. A tile that
// cannot be drawn (no data sources, a painter that failed, or larger than a bitmap can be) gets
// an error picture instead, and counts as rendered all the same.
#include "grid/tiles/cell_drawer.h"
#include "grid/tiles/tile_cache.h"

namespace qv {

void RenderTile(TTVBrowser& grid, TTileCache& cache, const TCellDrawer& drawer, TCachesite& tile);

}  // namespace qv
