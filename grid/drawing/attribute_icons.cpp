/*
 * Draws a row of icons by walking the bits of Byte9 from lowest to highest and handing each set
 * bit to one of four painters. A painter draws at the x it is given and returns the width it used;
 * DrawAttributeIcons moves x on by that width plus a gap. The painters share a TIconRow with the
 * canvas, the icon height and the two colours, and derive padding and font size from that height.
 * They rely on the pen having the icon colour, which DrawAttributeIcons sets before the first one.
 */
#include "grid/drawing/attribute_icons.h"

#include "grid/drawing/ear_symbol.h"

#include <QString>

namespace qv {
namespace {

// What stays the same along one row. The background colour is for shapes and letters that stand on
// a part filled with the icon colour.
struct TIconRow {
  TCanvas& canvas;
  int h;
  TColor color;
  TColor background;
};

// Arial bold, shrunk from 30 points until the test character fits h - 2 * padding (1 point at
// least).
void FitIconFont(TIconRow& row, int padding, const char* testChar) {
  TFont& font = row.canvas.Font;
  font.Name = "Arial";
  font.Style = fsBold;
  font.Color = row.color;
  // With h 20 and padding 2 the size drops until the character is at most 16 high. The second loop
  // condition ends the search at one point even when the limit is zero or negative.
  int size = 30;
  font.SetSize(size);
  while (row.canvas.TextHeight(testChar) > row.h - 2 * padding && size - 1 > 0) font.SetSize(--size);
}

// Leaves the brush clear, so text written afterwards has no box behind it; whoever fills next must
// set a solid brush again.
void Outline(TCanvas& canvas, const TRect& r) {
  canvas.Brush.Style = TBrushStyle::bsClear;
  canvas.Rectangle(r);
}

// Without a label the icon would be a bare outline that says nothing: it takes no room.
int DrawTextIcon(TIconRow& row, int x, int y, std::uint8_t bit, const std::string& label) {
  if (label.empty()) return 0;
  TCanvas& canvas = row.canvas;
  // At h 20 the padding is 2, and the icon is the label's width plus 4.
  const int h = row.h, p = h / 10;
  canvas.Brush.Style = TBrushStyle::bsClear;
  canvas.Pen.Width = 1;
  FitIconFont(row, p, bit == AttrHDTV ? "H" : "1");
  const int w = canvas.TextWidth(label) + 2 * p;
  // The frame tells the kinds apart. HDTV is doubled at the top, right and bottom, wide screen has
  // bars of three lines at top and bottom, Dolby has a single line, and the remaining kind has two
  // lines at top and bottom.
  if (bit == AttrHDTV) {
    Outline(canvas, {x, y + 1, x + w - 1, y + h - 1});
    Outline(canvas, {x, y, x + w, y + h});
  } else if (bit == AttrWideScreen) {
    for (int inset = 0; inset < 3; ++inset) Outline(canvas, {x, y + inset, x + w, y + h - inset});
  } else if (bit == AttrDolby) {
    Outline(canvas, {x, y, x + w, y + h});
  } else {
    Outline(canvas, {x, y, x + w, y + h});
    Outline(canvas, {x, y + 1, x + w, y + h - 1});
  }
  canvas.TextOut(x + p, y + p, label);
  return w;
}

int DrawCircleIcon(TIconRow& row, int x, int y, bool overlapping) {
  TCanvas& canvas = row.canvas;
  // At h 16, p is 2, d is 12 and w is 30. Apart, the circles span 2..14 and 16..28; overlapping,
  // each moves 4 inwards to 6..18 and 12..24. The width is the same in both cases.
  const int h = row.h, p = h / 8, d = h - 2 * p, w = 2 * d + 3 * p;
  const int shift = overlapping ? d / 3 : 0;
  canvas.Pen.Width = 1;
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.Brush.Color = canvas.Pen.Color;
  canvas.Ellipse({x + p + shift, y + p, x + p + d + shift, y + p + d});
  canvas.Ellipse({x + 2 * p + d - shift, y + p, x + 2 * p + 2 * d - shift, y + p + d});
  Outline(canvas, {x, y, x + w, y + h});
  Outline(canvas, {x, y + 1, x + w, y + h - 1});
  return w;
}

int DrawSubtitleIcon(TIconRow& row, int x, int y, const std::string& label) {
  TCanvas& canvas = row.canvas;
  const int h = row.h, p = h / 10, symbolPadding = h / 8 + 2;
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.Pen.Color = row.color;
  canvas.Brush.Color = row.color;
  // A filled square as wide as the icon is high carries the ear in the background colour; the
  // label follows right of it. With an empty label the square and its frame still appear.
  canvas.Rectangle({x, y, x + h, y + h});
  canvas.Pen.Color = row.background;
  DrawEarSymbol(canvas, x + symbolPadding, y + symbolPadding, h - 2 * symbolPadding);
  // Back to the icon colour for the frame here and for the icons after this one.
  canvas.Pen.Color = row.color;
  canvas.Brush.Style = TBrushStyle::bsClear;
  FitIconFont(row, p, "U");
  const int w = canvas.TextWidth(label) + h + 2 * p;
  Outline(canvas, {x, y, x + w, y + h});
  Outline(canvas, {x, y + 1, x + w, y + h - 1});
  canvas.TextOut(x + h + p, y + p, label);
  canvas.Pen.Width = 1;
  return w;
}

int DrawBlackWhiteIcon(TIconRow& row, int x, int y, const std::string& label) {
  TCanvas& canvas = row.canvas;
  const int h = row.h, p = 1;
  canvas.Pen.Width = 1;
  FitIconFont(row, p, "S");
  // Twice the label's width is even, so both halves are equally wide, each with room for the full
  // label.
  const int w = 2 * canvas.TextWidth(label);
  Outline(canvas, {x, y, x + w, y + h});
  Outline(canvas, {x, y + 1, x + w, y + h - 1});
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.Brush.Color = row.color;
  canvas.FillRect({x, y, x + w / 2, y + h});
  // Split as a QString, so that a letter taking several bytes in UTF-8 is not cut apart.
  const QString letters = QString::fromStdString(label);
  const std::string first = letters.left(1).toStdString(), second = letters.mid(1, 1).toStdString();
  canvas.Font.Color = row.background;
  // The letters stand one pixel either side of the middle: the first ends there in the background
  // colour on the filled half, the second starts there in the icon colour.
  canvas.TextOut(x + w / 2 - p - canvas.TextWidth(first), y + p, first);
  canvas.Brush.Style = TBrushStyle::bsClear;
  canvas.Font.Color = row.color;
  canvas.TextOut(x + w / 2 + p, y + p, second);
  return w;
}

}  // namespace

void DrawAttributeIcons(TCanvas& canvas, const TRect& rect, const TTVDat* dat, TTVBrowser& labels, TColor iconColor,
                        TColor background) {
  // The black and white icon puts one letter in each half and so needs exactly two. Characters are
  // counted, not bytes. This and the colours below take effect even without a broadcast.
  if (QString::fromStdString(labels.TextSW).size() != 2) labels.TextSW = "SW";
  canvas.Pen.Color = iconColor;
  canvas.Brush.Color = iconColor;
  if (!dat) return;
  TIconRow row{canvas, rect.Bottom - rect.Top, iconColor, background};
  const int y = rect.Top;
  int x = rect.Left;
  // A Byte9 of 33, which is 1 + 32, gives the HDTV icon and then the subtitle icon.
  for (int shift = 0; shift < 8; ++shift) {
    const auto bit = static_cast<std::uint8_t>(1u << shift);
    if (!(dat->Byte9 & bit)) continue;
    int width = 0;
    switch (bit) {
      case AttrHDTV: width = DrawTextIcon(row, x, y, bit, labels.TextHDTV); break;
      case AttrWideScreen: width = DrawTextIcon(row, x, y, bit, labels.TextSzn); break;
      case AttrDolby: width = DrawTextIcon(row, x, y, bit, labels.TextDolby); break;
      case AttrTwoChannel: width = DrawCircleIcon(row, x, y, false); break;
      case AttrStereo: width = DrawCircleIcon(row, x, y, true); break;
      case AttrSubtitles: width = DrawSubtitleIcon(row, x, y, labels.TextUTitel); break;
      case AttrLive: width = DrawTextIcon(row, x, y, bit, labels.TextLive); break;
      // The seven other bits have their own case, so this is AttrBlackWhite.
      default: width = DrawBlackWhiteIcon(row, x, y, labels.TextSW); break;
    }
    // An icon that was left out adds no gap either. At height 18 the gap is 6, so an icon 30 wide
    // moves x by 36.
    if (width > 0) x += width + row.h / 3;
  }
}

}  // namespace qv
