#pragma once
// The cell painters of all page styles, for the grid's cell drawer.
#include "grid/tiles/cell_drawer.h"

namespace qv {

// Summary, detail, favourites and single broadcast: the standard painter; top view, fast view
// and search results: their own.
void InstallCellPainters(TCellDrawer& drawer);

}  // namespace qv
