/*
 * Hit testing by a linear walk: a cell without a positive Score is passed over, and a miss gives
 * null.
 */
#include "grid/navigation/cell_hit.h"

namespace qv {

bool HitsCell(const TCell& cell, TPoint p) {
  const TRect& r = cell.Bounds;
  return cell.Score > 0 && p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

TCell* FirstCellAt(const TCellList& cells, TPoint point) {
  for (const auto& cell : cells)
    if (HitsCell(*cell, point)) return cell.get();
  return nullptr;
}

}  // namespace qv
