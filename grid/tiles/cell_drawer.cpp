/*
 * One context carries a cell through colours, the page style's painter and the frames; its Height,
 * which the painter advances, is the result.
 */
#include "grid/tiles/cell_drawer.h"

#include "grid/drawing/cell_colors.h"

namespace qv {

void TCellDrawer::SetPainter(TPageStyle style, TCellPainter painter) {
  if (style != TPageStyle::psNone) painters_[static_cast<std::size_t>(style)] = std::move(painter);
}

int TCellDrawer::DrawCell(TCanvas& canvas, TCell* cell, const TRect& rect, std::uint8_t sizeClass, bool measureOnly) const {
  const TColorSet* set = grid_.GetColorSet();
  TCellContext context(grid_, canvas, cell, rect, sizeClass, measureOnly || !set);
  context.ActiveCell = cell && cell == grid_.ActiveNavCell();
  // Without a colour set the context was made measure-only, so set is not null here.
  if (!context.MeasureOnly) WorkOutCellColors(context, *set);
  if (const TCellPainter& painter = painters_[static_cast<std::size_t>(grid_.PageStyle())]) painter(context);
  DrawCellFrames(context);
  canvas.Brush.Style = TBrushStyle::bsClear;
  return context.Height;
}

}  // namespace qv
