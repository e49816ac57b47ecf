#pragma once
// Which cell a content point falls on: a shown cell whose bounds hold the point (right and
// bottom edge excluded), the first in list order.
#include "grid/cells/cell_list.h"

namespace qv {

bool HitsCell(const TCell& cell, TPoint point);
TCell* FirstCellAt(const TCellList& cells, TPoint point);

}  // namespace qv
