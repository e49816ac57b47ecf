/*
 * Draws the small symbols from plain canvas shapes, offset from the given corner. DrawMarkPicture
 * picks a helper by picture set and index; the helpers set pen and brush before their shapes and
 * do not restore them, so a caller that draws on afterwards must set its own.
 */
#include "recording/markslist/mark_pictures.h"

#include <array>

namespace qv {
namespace {

// Both stay in force until changed, so lines and shapes that follow share them.
void Fill(TCanvas& Canvas, TColor Pen, TColor Brush) {
  Canvas.Pen.Color = Pen;
  Canvas.Pen.Style = TPenStyle::psSolid;
  Canvas.Brush.Color = Brush;
  Canvas.Brush.Style = TBrushStyle::bsSolid;
}

void Line(TCanvas& Canvas, int X1, int Y1, int X2, int Y2) {
  Canvas.MoveTo(X1, Y1);
  Canvas.LineTo(X2, Y2);
}

void Clock(TCanvas& Canvas, int X, int Y, TColor Face) {
  Fill(Canvas, 0x404040, Face);
  // The box from 1 to 15 puts the centre at (8, 8), where the two hands meet.
  Canvas.Ellipse({X + 1, Y + 1, X + 15, Y + 15});
  Line(Canvas, X + 8, Y + 4, X + 8, Y + 9);
  Line(Canvas, X + 8, Y + 8, X + 12, Y + 8);
}

void Speaker(TCanvas& Canvas, int X, int Y) {
  Fill(Canvas, 0x404040, 0x00C0FF);
  const std::array<TPoint, 6> body{{{X + 2, Y + 5}, {X + 5, Y + 5}, {X + 9, Y + 1}, {X + 9, Y + 14}, {X + 5, Y + 10}, {X + 2, Y + 10}}};
  Canvas.Polygon(body);
  Line(Canvas, X + 11, Y + 5, X + 11, Y + 11);
  Line(Canvas, X + 13, Y + 3, X + 13, Y + 13);
}

void Camera(TCanvas& Canvas, int X, int Y) {
  Fill(Canvas, 0x404040, 0x606060);
  Canvas.Rectangle({X + 1, Y + 4, X + 11, Y + 13});
  const std::array<TPoint, 4> lens{{{X + 11, Y + 7}, {X + 15, Y + 4}, {X + 15, Y + 13}, {X + 11, Y + 10}}};
  Canvas.Polygon(lens);
  // The dot needs its own colours and comes last, on top of the body.
  Fill(Canvas, 0x0000FF, 0x0000FF);
  Canvas.Ellipse({X + 3, Y + 6, X + 7, Y + 10});
}

void Bell(TCanvas& Canvas, int X, int Y) {
  Fill(Canvas, 0x404040, 0x00D7FF);
  const std::array<TPoint, 6> bell{{{X + 8, Y + 1}, {X + 12, Y + 4}, {X + 12, Y + 10}, {X + 14, Y + 12}, {X + 2, Y + 12}, {X + 4, Y + 10}}};
  Canvas.Polygon(bell);
  Canvas.Polygon(std::array<TPoint, 4>{{{X + 4, Y + 4}, {X + 8, Y + 1}, {X + 4, Y + 10}, {X + 4, Y + 4}}});
  Canvas.Ellipse({X + 6, Y + 12, X + 10, Y + 16});
}

void Screens(TCanvas& Canvas, int X, int Y, int Count) {
  for (int i = 0; i < Count; ++i) {
    // Squares fill a two by two grid, row by row, 7 pixels apart. The fourth starts at (8, 9) and
    // ends at (14, 15), still inside the picture; a Count of 3 leaves that corner blank.
    const int left = X + 1 + (i % 2) * 7, top = Y + 2 + (i / 2) * 7;
    // With four squares all are coloured; with fewer only the first is, which sets chosen channels
    // apart from all channels.
    Fill(Canvas, 0x404040, i == 0 || Count == 4 ? 0xC08040 : 0xFFFFFF);
    Canvas.Rectangle({left, top, left + 6, top + 6});
  }
}

void TextLines(TCanvas& Canvas, int X, int Y, int Lines, TColor Color) {
  Fill(Canvas, Color, Color);
  // Bars are one pixel high and three apart, and every second one is shorter, like lines of text.
  // Four bars lie at 3, 6, 9 and 12.
  for (int i = 0; i < Lines; ++i) Canvas.FillRect({X + 2, Y + 3 + i * 3, X + (i % 2 ? 11 : 14), Y + 4 + i * 3});
}

}  // namespace

void DrawMarkPicture(TCanvas& Canvas, TPictureSet Set, int Index, int X, int Y) {
  switch (Set) {
    case TPictureSet::psRecordState: {
      // still to come, over, transfer pending, running, failed
      static constexpr std::array<TColor, 6> colors{0, 0x00A000, 0x909090, 0x00C0FF, 0x0000E0, 0x0000FF};
      // This also keeps the index within the colour table, whose entry 0 is a filler so that the
      // state number can be used directly.
      if (Index < 1 || Index > 5) return;
      if (Index == 1 || Index == 2) {
        Clock(Canvas, X, Y, Index == 1 ? 0xC0FFC0 : 0xE0E0E0);
        return;
      }
      Fill(Canvas, 0x404040, colors[static_cast<std::size_t>(Index)]);
      Canvas.Ellipse({X + 2, Y + 2, X + 14, Y + 14});
      if (Index == 5) {
        // The pen changes only after the disc is drawn, so its outline stays dark and the cross
        // turns white.
        Canvas.Pen.Color = clWhite;
        Line(Canvas, X + 5, Y + 5, X + 11, Y + 11);
        Line(Canvas, X + 10, Y + 5, X + 4, Y + 11);
      }
      return;
    }
    case TPictureSet::psSearchKind:
      if (Index == 0) TextLines(Canvas, X, Y, 4, 0x404040);           // titles and descriptions
      if (Index == 1) TextLines(Canvas, X, Y, 1, 0x404040);           // titles
      if (Index == 2) {                                               // the exact title
        // One dark bar at 3, then two bars in the second colour at 8 and 11.
        TextLines(Canvas, X, Y, 1, 0x404040);
        TextLines(Canvas, X, Y + 5, 1, 0x008000);
        TextLines(Canvas, X, Y + 8, 1, 0x008000);
      }
      return;
    case TPictureSet::psFavorite:
      if (Index == picSpeaker) Speaker(Canvas, X, Y);
      if (Index == picCamera) Camera(Canvas, X, Y);
      if (Index == picBell) Bell(Canvas, X, Y);
      if (Index == picSomeChannels) Screens(Canvas, X, Y, 3);
      if (Index == picAllChannels) Screens(Canvas, X, Y, 4);
      if (Index == picClock) Clock(Canvas, X, Y, 0xFFFFFF);
      return;
    case TPictureSet::psNone:
      return;
  }
}

}  // namespace qv
