#pragma once
// Draws or measures one cell of a grid: works out its colours, runs the painter of the page
// style and frames marked and active cells. The layouts measure with it, the tile renderer
// draws with it.
#include "grid/cells/page_style.h"
#include "grid/drawing/cell_context.h"

#include <array>
#include <functional>

namespace qv {

// Draws (or, with MeasureOnly, only measures) a cell in its context and advances Height.
using TCellPainter = std::function<void(TCellContext& Context)>;
// Draws day line Index of the grid, whose content bounds are Bounds, moved by Offset.
using TDayLinePainter = std::function<void(TPoint Offset, TCanvas& Canvas, int Index, const TRect& Bounds)>;

class TCellDrawer {
public:
  explicit TCellDrawer(TTVBrowser& grid) : grid_(grid) {}

  // The painter of a page style; psNone never has one.
  void SetPainter(TPageStyle style, TCellPainter painter);
  TDayLinePainter DrawDayLine;

  // Cell nullptr: the tile background. Without an active colour set only measures. Returns the
  // height the painter left.
  int DrawCell(TCanvas& canvas, TCell* cell, const TRect& rect, std::uint8_t sizeClass, bool measureOnly) const;

private:
  TTVBrowser& grid_;
  std::array<TCellPainter, 8> painters_;
};

}  // namespace qv
