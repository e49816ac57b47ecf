#pragma once
// Keeping the running marks of the shown cells up to date as the clock moves on.
#include "grid/cells/cell_marks.h"

namespace qv {

// Stores the running mark of every shown cell, repainting the cells whose mark changed and
// every running cell (its painter shows the progress). Returns when to look again: the next
// start of any cell, at most two minutes after Now.
TDateTime RefreshRunningCells(TCellList& Cells, TDateTime Now, const TCellRepaint& Repaint);

}  // namespace qv
