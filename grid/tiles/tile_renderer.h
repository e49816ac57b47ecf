#pragma once
// Renders everything that lies in one tile into its picture: the background, the cells the
// tile draws, the day lines that cross it and, in debug mode, the cache figures. A tile that
// cannot be drawn (no data sources, a painter that failed, or larger than a bitmap can be) gets
// an error picture instead, and counts as rendered all the same.
//
// Idle time renders in pieces, so that a piece never runs into something due: the background,
// then one cell at a time, the day lines and figures with the last. Whatever changes what a
// tile shows drops its picture, a begun one with it, so the pieces add up to the same picture.
#include "grid/tiles/cell_drawer.h"
#include "grid/tiles/tile_cache.h"

#include <functional>

namespace qv {

// Asked before each further cell of a begun picture: whether it may be drawn now.
using TGoOn = std::function<bool()>;

// Renders what is left of the tile's picture, all of it without goOn; with goOn it stops before
// a cell goOn refuses and leaves the tile begun, for the next call to go on from there. Whether
// the tile is rendered.
bool RenderTile(TTVBrowser& grid, TTileCache& cache, const TCellDrawer& drawer, TCachesite& tile, const TGoOn& goOn = {});

}  // namespace qv
