#pragma once
// Which cell the keyboard's active cell moves to for an arrow, page, Home or End key: every
// other cell is given its direction (NavAngle, 0 straight in the key's direction) and distance
// (NavDistance) from the active cell, and the best candidate in the key's direction wins.
#include "grid/cells/cell_list.h"

namespace qv {

// The cell to move to from active for key (nav_keys.h), or nullptr when no cell lies in the
// key's direction. gridHeight bounds how far Page Up and Page Down may jump. Writes NavAngle
// and NavDistance of every candidate. Cells without width take no part, nor cells whose centre
// is the active cell's own (they lie in no direction).
TCell* ChooseNavCell(TCellList& cells, const TCell& active, int key, int gridHeight);

}  // namespace qv
