#pragma once
// How the marks lists paint: the cell colours of every grid (the running-number column a
// shade apart, selected cells tinted towards the skin's frame colour), the cell's picture and
// text, the selection frame that runs round the whole row, and the text colour of a recording
// row by its transfer state.
#include "foundation/graphics/color.h"
#include "platform/gui/canvas.h"
#include "recording/markslist/mark_grid.h"

namespace qv {

class TRec;
struct TSkinSettings;

struct TMarkColors {
  TColor Ground = clWhite;  // ColMemoGround
  TColor Windows = clSilver;
  TColor Frame = clGray;
  TColor Text = clBlack;  // ColMemoText
  // The skin's colours; the defaults without a skin.
  static TMarkColors FromSkin(const TSkinSettings* Skin);
  // Cell text: the text colour blended 30 % towards the ground.
  TColor CellText() const;
};

TColor CellColor(const TMarkColors& Colors, int Column, bool Selected);
// Background, picture and text of one cell, then its part of the selection frame.
void PaintMarkCell(TCanvas& Canvas, const TRect& Rect, const TMarkGridColumn& Column, const TMarkGridCell& Cell,
                   int ColumnIndex, const TMarkCellState& State, const TMarkColors& Colors, TColor TextColor);
void DrawCellFrame(TCanvas& Canvas, const TRect& Rect, const TMarkCellState& State, const TMarkColors& Colors);
// Dark red while a transfer is pending, grey for states 2 and 4, red after an error; else Default.
TColor RecordingTextColor(const TRec& Rec, TColor Default);

}  // namespace qv
