/*
 * Registers one paint function per page style with the cell drawer; summary, detail, favourites
 * and single share a painter, which tells them apart by the grid's current page style.
 */
#include "grid/painters/cell_painters.h"

#include "grid/painters/fast_view_cell_painter.h"
#include "grid/painters/search_cell_painter.h"
#include "grid/painters/standard_cell_painter.h"
#include "grid/painters/top_view_cell_painter.h"

namespace qv {

void InstallCellPainters(TCellDrawer& drawer) {
  using enum TPageStyle;
  for (const TPageStyle style : {psSummary, psDetail, psFavor, psSingle}) drawer.SetPainter(style, PaintStandardCell);
  drawer.SetPainter(psTopView, PaintTopViewCell);
  drawer.SetPainter(psFastView, PaintFastViewCell);
  drawer.SetPainter(psSearch, PaintSearchCell);
}

}  // namespace qv
