#pragma once
// A cell painter for pictures of the layouts before the page styles' own painters take over:
// ground with time strip, time tag, title and short description, measured the same way.
#include "foundation/graphics/color_math.h"
#include "grid/drawing/cell_routines.h"
#include "grid/drawing/text_block.h"
#include "grid/drawing/text_cut.h"

namespace qv::test {

inline void StandInPainter(TCellContext& c) {
  TTVBrowser& grid = c.Grid;
  if (!c.MeasureOnly) DrawCellBackground(c, c.Rect(), c.Cell, false);
  if (!c.Dat) return;
  const int textLeft = c.Left + grid.TimeTextLeft() + 6;
  if (!c.MeasureOnly) {
    DrawTimeTag(c, c.Left, c.Top + c.Height, grid.TimeColumnWidth(), c.TimeColor);
    c.Canvas.Font = grid.FontTitel();
    c.Cell->TitleCut = !DrawTextCut(c.Canvas, textLeft, c.Top + c.Height, c.Right - textLeft - 4, c.Dat->Title, c.TextColor);
  }
  c.Canvas.Font = grid.FontTitel();
  c.Height += c.Canvas.TextHeight("Ä") + 4;
  if (c.SizeClass >= 1) return;
  c.Canvas.Font = grid.FontDescription();
  c.Canvas.Font.Color = BlendColors(c.TextColor, c.CellGround, 30);
  TTextBlock block{{textLeft, c.Top + c.Height, c.Right - 4, c.Bottom - 2}, {}, c.MeasureOnly, false};
  c.Height += DrawTextBlock(c.Canvas, block, c.Dat->ShortDescription) + 4;
}

}  // namespace qv::test
