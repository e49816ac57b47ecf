#pragma once
// What drawing one cell of a programme grid works with: the grid, the canvas, the cell and its
// broadcast, the cell's rectangle, its colours as worked out for its day part and state, and
// the working values the painters read and advance. Made anew for every cell drawn or measured.
#include "foundation/base/geometry.h"
#include "foundation/graphics/color.h"
#include "grid/browser/tv_browser.h"
#include "grid/cells/cell.h"
#include "platform/gui/canvas.h"

#include <cstdint>

namespace qv {

struct TCellContext {
  TCellContext(TTVBrowser& grid, TCanvas& canvas, TCell* cell, const TRect& rect, std::uint8_t sizeClass, bool measureOnly)
      : Grid(grid), Canvas(canvas), Cell(cell), Dat(cell ? cell->Dat : nullptr), Left(rect.Left), Top(rect.Top),
        Right(rect.Right), Bottom(rect.Bottom), SizeClass(sizeClass), MeasureOnly(measureOnly) {}

  TRect Rect() const { return {Left, Top, Right, Bottom}; }
  // The broadcast does not match the genre selection and is drawn faded.
  bool Dim() const { return Cell && !Cell->GenreMatch; }

  TTVBrowser& Grid;
  TCanvas& Canvas;
  TCell* Cell;
  TTVDat* Dat;
  int Left, Top, Right, Bottom;
  // 0 full detail; 1 no description blocks; 2 up to the channel and date line; 3 the title only.
  std::uint8_t SizeClass;
  bool MeasureOnly;
  // The cell is the grid's active navigation cell.
  bool ActiveCell = false;
  // Offset from Top of the next thing to draw; the cell's height when the painter is done.
  int Height = 3;
  TColor StripColorA = 0, StripColorB = 0;  // the time strip
  TColor CellGround = 0, PageGround = 0;    // the cell, and the ground around rounded cells
  TColor TextColor = 0, TimeColor = 0;
  int RightUsed = 0, LineHeight = 0;
  TPoint PictureSize;
  TRect PictureRect, TextRect;
};

}  // namespace qv
