/*
 * Brings the running marks up to a given time and works out the next look in the same pass.
 */
#include "grid/cells/running_cells.h"

#include "grid/cells/cell_filter.h"

namespace qv {

TDateTime RefreshRunningCells(TCellList& Cells, TDateTime Now, const TCellRepaint& Repaint) {
  TDateTime next = NeverRefresh;
  for (auto& cell : Cells) {
    if (!cell->Dat) continue;
    if (cell->Score > 0) {
      const bool running = IsRunningAt(*cell, Now);
      const bool changed = running != cell->IsRunning;
      cell->IsRunning = running;
      if ((changed || running) && Repaint) Repaint(*cell);
    }
    if (cell->Start > Now && cell->Start < next) next = cell->Start;
    // Reached only for cells with a broadcast: a list without one returns NeverRefresh, not Now
    // plus the step.
    if (Now + RunningRefreshStep < next) next = Now + RunningRefreshStep;
  }
  return next;
}

}  // namespace qv
