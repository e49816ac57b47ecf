#pragma once
// What a host sets up once on each of its grids so that every page style draws: the tile
// layer with the cell painters, the page layouts and the day lines.
#include "grid/browser/tv_browser.h"

namespace qv {

void SetUpGridDrawing(TTVBrowser& grid);

}  // namespace qv
