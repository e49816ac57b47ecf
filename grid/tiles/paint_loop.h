#pragma once
// Copies a grid's rendered tiles onto its window where the window must be painted, rendering
// the tiles that have no picture yet on the way. Tiles are taken in a pseudo-random order (by
// the clock's tick count), so that a slow repaint fills the window evenly.
#include "grid/tiles/tile_cache.h"
#include "platform/gui/canvas.h"
#include "platform/gui/region.h"

#include <functional>

namespace qv {

// region is in window coordinates; scroll is the content point at the window's top-left corner.
// render must leave the tile rendered for it to be copied. Drawing is clipped to the region.
void PaintTileRegion(TCanvas& canvas, const TTileCache& cache, TPoint scroll, const TRegion& region,
                     const std::function<void(TCachesite&)>& render);

}  // namespace qv
