#pragma once
// Formatted text output as the platform's DrawText lays it out: lines broken at CR/LF and, with
// word break, between words; accelerator prefixes; end ellipsis; alignment inside a rectangle.
// Only the layout lives here; the canvas paints the lines.
#include "platform/gui/rect_size.h"
#include "platform/gui/text_measure.h"

#include <vector>

#include <QString>

namespace qv {

// DrawText format flags, with the platform's values.
constexpr unsigned DT_LEFT = 0x0;
constexpr unsigned DT_CENTER = 0x1;
constexpr unsigned DT_RIGHT = 0x2;
constexpr unsigned DT_VCENTER = 0x4;  // with DT_SINGLELINE only
constexpr unsigned DT_WORDBREAK = 0x10;
constexpr unsigned DT_SINGLELINE = 0x20;
constexpr unsigned DT_EXPANDTABS = 0x40;
constexpr unsigned DT_NOCLIP = 0x100;
constexpr unsigned DT_CALCRECT = 0x400;
constexpr unsigned DT_NOPREFIX = 0x800;
constexpr unsigned DT_END_ELLIPSIS = 0x8000;

struct TTextLine {
  QString Text;
  int X = 0;
  int Y = 0;
  // The character drawn underlined as the accelerator, -1 for none.
  int PrefixIndex = -1;
};

struct TTextLayout {
  std::vector<TTextLine> Lines;
  // Left/top of the rectangle, right/bottom where the widest and the last line end.
  TRect Extent;
  // DrawText's result: the text's height, or with DT_VCENTER the offset from the rectangle's
  // top to the bottom of the text.
  int Result = 0;
};

TTextLayout LayoutText(const QString& text, const TRect& rect, unsigned flags, const TTextMeasure& measure);

}  // namespace qv
