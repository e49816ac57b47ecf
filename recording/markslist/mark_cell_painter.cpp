/*
 * Paints the cells of the marks grids and picks their colours. A TMarkColors is filled from the
 * skin, or keeps its defaults, and is passed into each paint call, so nothing is remembered here
 * between cells. PaintMarkCell works in layers: ground, picture, text, and last the frame from
 * DrawCellFrame, which must come on top. Each cell draws only its own piece of the frame, and the
 * pieces join into one outline round the row. RecordingTextColor stands apart and gives a
 * recording's text colour from its result and transfer state.
 */
#include "recording/markslist/mark_cell_painter.h"

#include "foundation/graphics/color_math.h"
#include "recording/marks/rec.h"
#include "recording/markslist/mark_pictures.h"
#include "ui/skinfile/skin_settings.h"

namespace qv {

// ColorToRGB turns system colours into plain RGB values, which the blending needs.
TMarkColors TMarkColors::FromSkin(const TSkinSettings* Skin) {
  TMarkColors colors;
  if (!Skin) return colors;
  colors.Ground = ColorToRGB(Skin->ColMemoGround);
  colors.Windows = ColorToRGB(Skin->ColWindows);
  // A skin may leave the frame colour out; the default grey then stays, since clNone is no colour
  // to blend with.
  if (Skin->ColBtnFrame != clNone) colors.Frame = ColorToRGB(Skin->ColBtnFrame);
  colors.Text = ColorToRGB(Skin->ColMemoText);
  return colors;
}

TColor TMarkColors::CellText() const { return BlendColors(Text, Ground, 30); }

// Percentages say how far the first colour moves towards the second. A selected cell goes 11 %
// towards the frame colour; column 1 then goes another 24 % of what is left, about 32 % in all (1
// - 0.89 * 0.76), and so stays distinct when selected.
TColor CellColor(const TMarkColors& Colors, int Column, bool Selected) {
  TColor color = Column == 1 ? BlendColors(Colors.Ground, Colors.Windows, 50) : Colors.Ground;
  if (Selected) {
    color = BlendColors(color, Colors.Frame, 11);
    if (Column == 1) color = BlendColors(color, Colors.Frame, 24);
  }
  return color;
}

void PaintMarkCell(TCanvas& Canvas, const TRect& Rect, const TMarkGridColumn& Column, const TMarkGridCell& Cell,
                   int ColumnIndex, const TMarkCellState& State, const TMarkColors& Colors, TColor TextColor) {
  Canvas.Brush.Color = CellColor(Colors, ColumnIndex, State.Selected);
  Canvas.Brush.Style = TBrushStyle::bsSolid;
  Canvas.FillRect(Rect);
  const int height = Rect.Bottom - Rect.Top;
  if (Cell.Image >= 0 && Column.Pictures != TPictureSet::psNone) {
    // A negative ImageLeft means centred in the cell; zero or more is a distance from the left
    // edge.
    const int left = Column.ImageLeft >= 0 ? Rect.Left + Column.ImageLeft
                                           : Rect.Left + (Rect.Right - Rect.Left - MarkPictureSize) / 2;
    DrawMarkPicture(Canvas, Column.Pictures, Cell.Image, left, Rect.Top + (height - MarkPictureSize) / 2);
  }
  if (!Cell.Text.empty()) {
    Canvas.Font.Color = TextColor;
    // A clear brush lets the picture and ground show through behind the letters.
    Canvas.Brush.Style = TBrushStyle::bsClear;
    // Measured on a fixed letter and not on the cell's own text, so the texts of a row share one
    // height.
    const int top = Rect.Top + (height - Canvas.TextHeight("A")) / 2;
    Canvas.SetClipRect(Rect);
    if (Column.Centered) {
      Canvas.TextAlign = TA_CENTER;
      Canvas.TextOut((Rect.Left + Rect.Right) / 2, top, Cell.Text);
      // The alignment stays set on the canvas, so it goes back to left before anything else is
      // written.
      Canvas.TextAlign = TA_LEFT;
    } else {
      Canvas.TextOut(Rect.Left + Column.TextLeft, top, Cell.Text);
    }
    Canvas.ClearClip();
  }
  DrawCellFrame(Canvas, Rect, State, Colors);
}

void DrawCellFrame(TCanvas& Canvas, const TRect& Rect, const TMarkCellState& State, const TMarkColors& Colors) {
  if (!State.Selected && !State.Focused) return;
  Canvas.Brush.Style = TBrushStyle::bsClear;
  Canvas.Pen.Style = TPenStyle::psSolid;
  const TColor inner = State.Focused ? clBlack : BlendColors(Colors.Ground, Colors.Frame, 50);
  // The first cell rounds the left end, the last the right end; the rounded rectangles reach
  // past the open side so that only the closed one shows.
  const int open = 12;
  // Two nested rings, the outer in the frame colour, the inner one pixel further in. For a first
  // cell 100 wide that is not the last, ring 0 runs from 0 to 112 and ring 1 from 1 to 111, so
  // their right ends fall outside the cell.
  for (int ring = 0; ring < 2; ++ring) {
    Canvas.Pen.Color = ring == 0 ? Colors.Frame : inner;
    const TRect r{Rect.Left + ring, Rect.Top + ring, Rect.Right - ring, Rect.Bottom - ring};
    if (State.FirstVisible || State.LastVisible) {
      const TRect rounded{State.FirstVisible ? r.Left : r.Left - open, r.Top, State.LastVisible ? r.Right : r.Right + open,
                          r.Bottom};
      Canvas.RoundRect(rounded, 8, 8);
    } else {
      // A cell in the middle of the row gets only the top and bottom lines. Bottom lies just past
      // the last pixel row, hence the minus one.
      Canvas.MoveTo(r.Left, r.Top);
      Canvas.LineTo(r.Right, r.Top);
      Canvas.MoveTo(r.Left, r.Bottom - 1);
      Canvas.LineTo(r.Right, r.Bottom - 1);
    }
  }
}

TColor RecordingTextColor(const TRec& Rec, TColor Default) {
  // An error outranks the transfer state. TColor keeps red in the lowest byte, so 0x0000FF is red
  // and 0x000080 dark red.
  if (Rec.ResultCode > 0) return 0x0000FF;
  switch (Rec.TransferState) {
    case 1:
    case 3: return 0x000080;
    case 2:
    case 4: return 0x808080;
    default: return Default;
  }
}

}  // namespace qv
