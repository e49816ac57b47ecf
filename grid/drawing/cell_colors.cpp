/*
 * Works out a cell's colours in layers, each blending the result of the one before: day part,
 * running, marked, then focus or fading. The order therefore shapes the outcome. DrawCellFrames
 * later uses the strip colour left in the context, so WorkOutCellColors has to run first.
 */
#include "grid/drawing/cell_colors.h"

#include "foundation/graphics/color_math.h"
#include "grid/cells/day_part.h"

namespace qv {
namespace {

constexpr TColor FocusInnerFrame = 0x00551100;

void BlendBoth(TColor& a, TColor& b, TColor toward, int percent) {
  a = BlendColors(a, toward, percent);
  b = BlendColors(b, toward, percent);
}

}  // namespace

void WorkOutCellColors(TCellContext& c, const TColorSet& set) {
  // A cell without a broadcast takes the night colours.
  switch (c.Dat ? DayPartOf(c.Dat->Start).Part : dpNight) {
    case dpMorning: c.StripColorA = set.Morn1, c.StripColorB = set.Morn2; break;
    case dpDay: c.StripColorA = set.Day1, c.StripColorB = set.Day2; break;
    case dpEvening: c.StripColorA = set.Eve1, c.StripColorB = set.Eve2; break;
    case dpNight: c.StripColorA = set.Night1, c.StripColorB = set.Night2; break;
  }
  c.TextColor = set.Txt;
  c.TimeColor = set.TxtTime;
  c.CellGround = set.GroundCell;
  c.PageGround = set.GroundAll;
  if (c.Dat) {
    // Dat is taken from Cell when the context is made, so a broadcast here implies a cell.
    if ((c.Grid.Conditions() & bcAllowGreenTime) && c.Cell->IsRunning) {
      c.StripColorA = BlendColors(c.StripColorA, set.TintGreen, 55);
      c.StripColorB = RecolorKeepLightness(c.StripColorB, set.TintGreen);
    }
    if (c.Dat->Marked) {
      BlendBoth(c.StripColorA, c.StripColorB, set.TintSigned, 35);
      c.CellGround = BlendColors(c.CellGround, set.TintSigned, 20);
      c.TextColor = set.TxtSel;
    }
  }
  if (c.Cell && c.ActiveCell) {
    c.StripColorA = BlendColors(c.StripColorA, set.FocusCol1, 55);
    c.StripColorB = BlendColors(c.StripColorB, set.FocusCol2, 65);
    c.CellGround = BlendColors(c.CellGround, set.FocusGrnd, 50);
    c.TimeColor = clWhite;
    c.TextColor = set.FocusText;
    // An active cell is faded less than others, its text by 30 instead of 70, and towards the
    // ground already blended with the focus colour.
    if (c.Dim()) {
      BlendBoth(c.TextColor, c.TimeColor, c.CellGround, 30);
      BlendBoth(c.StripColorA, c.StripColorB, c.CellGround, 20);
    }
  } else if (c.Dim()) {
    BlendBoth(c.TextColor, c.TimeColor, c.CellGround, 70);
    BlendBoth(c.StripColorA, c.StripColorB, c.CellGround, 50);
  }
}

void DrawCellFrames(TCellContext& c) {
  TCanvas& canvas = c.Canvas;
  canvas.Brush.Style = TBrushStyle::bsSolid;
  if (c.MeasureOnly || !c.Dat) return;
  const TRect r = c.Rect();
  canvas.Pen.Width = 1;
  canvas.Pen.Style = TPenStyle::psSolid;
  if (c.Dat->Marked) {
    canvas.Pen.Color = c.StripColorA;
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.Rectangle(r);
  }
  // Drawn on the same rectangle as the marked frame, so on an active cell the black frame covers
  // it.
  if (c.ActiveCell) {
    canvas.Pen.Color = clBlack;
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.Rectangle(r);
    canvas.Pen.Color = FocusInnerFrame;
    canvas.Rectangle({r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1});
  }
}

}  // namespace qv
