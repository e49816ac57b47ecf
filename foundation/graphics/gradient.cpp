/*
 * Draws two-colour gradients into a pixel buffer. GradientStepColor supplies the colours:
 * DrawGradient calls it once per column or row and fills that line, while DrawRadialGradient calls
 * it per pixel with a step made from the distance to the middle. Linear drawing is clipped to the
 * picture.
 */
#include "foundation/graphics/gradient.h"

#include "foundation/graphics/color_math.h"

#include <algorithm>
#include <cmath>

namespace qv {
namespace {

// SplitRGB does not resolve system colours; the callers pass step colours, which are already plain
// RGB.
TBGRA ToPixel(TColor color) {
  const TRGB c = SplitRGB(color);
  return {static_cast<std::uint8_t>(c.B), static_cast<std::uint8_t>(c.G), static_cast<std::uint8_t>(c.R), 255};
}

// The pixels a line from start to end covers along one axis, without its end point.
struct TSpan {
  int from, to;  // inclusive; empty when from > to
};

TSpan LineSpan(int start, int end, int size) {
  // The start is covered and the end is not, in either direction: 2 to 5 gives 2-4, 5 to 2 gives
  // 3-5.
  TSpan span = start <= end ? TSpan{start, end - 1} : TSpan{end + 1, start};
  return {std::max(span.from, 0), std::min(span.to, size - 1)};
}

}  // namespace

TColor GradientStepColor(TColor colorFrom, TColor colorTo, int first, int last, int pos) {
  const TRGB a = SplitRGB(ColorToRGB(colorFrom));
  const TRGB b = SplitRGB(ColorToRGB(colorTo));
  // Exact integer arithmetic, so that the last line carries colorTo itself.
  const long long steps = last - first;
  const long long offset = static_cast<long long>(pos) - first;
  const auto channel = [&](int c1, int c2) {
    // Multiplying before dividing keeps the precision: from 10 to 20 over 4 steps, offset 1 gives
    // 10 + 10 / 4 = 12.
    return static_cast<std::uint8_t>(std::clamp<long long>(c1 + (c2 - c1) * offset / steps, 0, 255));
  };
  return JoinRGB(channel(a.R, b.R), channel(a.G, b.G), channel(a.B, b.B));
}

void DrawGradient(TPixelBuffer& picture, int left, int top, int right, int bottom, TColor colorFrom,
                  TColor colorTo, bool horizontal) {
  // Equal bounds would also make GradientStepColor divide by zero.
  if (right == left || bottom == top) return;
  if (horizontal) {
    const TSpan rows = LineSpan(top, bottom, picture.Height());
    for (int x = std::max(left, 0); x <= std::min(right, picture.Width() - 1); ++x) {
      // The unclipped bounds keep the colours in place: with left -50 and right 50, column 0 is
      // already halfway.
      const TBGRA pixel = ToPixel(GradientStepColor(colorFrom, colorTo, left, right, x));
      for (int y = rows.from; y <= rows.to; ++y) picture.At(x, y) = pixel;
    }
  } else {
    const TSpan columns = LineSpan(left, right, picture.Width());
    for (int y = std::max(top, 0); y <= std::min(bottom, picture.Height() - 1); ++y) {
      const TBGRA pixel = ToPixel(GradientStepColor(colorFrom, colorTo, top, bottom, y));
      for (int x = columns.from; x <= columns.to; ++x) picture.At(x, y) = pixel;
    }
  }
}

void DrawGradientRect(TPixelBuffer& picture, const TRect& rect, TColor colorFrom, TColor colorTo,
                      bool horizontal) {
  DrawGradient(picture, rect.Left, rect.Top, rect.Right, rect.Bottom, colorFrom, colorTo, horizontal);
}

void DrawRadialGradient(TPixelBuffer& picture, TColor colorCentre, TColor colorEdge) {
  // Enough steps that neighbouring rings differ by at most one level per channel.
  constexpr int Steps = 1024;
  const double halfWidth = picture.Width() / 2.0;
  const double halfHeight = picture.Height() / 2.0;
  for (int y = 0; y < picture.Height(); ++y) {
    // Adding 0.5 samples the pixel's centre, so both halves mirror each other: four rows give
    // -0.75, -0.25, 0.25 and 0.75.
    const double dy = (y + 0.5 - halfHeight) / halfHeight;
    TBGRA* row = picture.Row(y);
    for (int x = 0; x < picture.Width(); ++x) {
      const double dx = (x + 0.5 - halfWidth) / halfWidth;
      // 0 in the middle, 1 at the corners.
      const double distance = std::min(std::sqrt((dx * dx + dy * dy) / 2), 1.0);
      // Distance 0.5 becomes step 512 of 1024, halfway between the colours.
      row[x] = ToPixel(GradientStepColor(colorCentre, colorEdge, 0, Steps, static_cast<int>(distance * Steps)));
    }
  }
}

}  // namespace qv
