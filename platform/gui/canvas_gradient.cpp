#include "platform/gui/canvas_gradient.h"

#include "foundation/graphics/gradient.h"

#include <cstdlib>

namespace qv {

namespace {

// A thin solid pen draws each step line as a one-pixel fill, so neighbouring lines of the same
// colour make one fill: the same pixels in a fraction of the calls. The pen ends as the lines
// leave it.
void FillGradient(TCanvas& canvas, int left, int top, int right, int bottom, TColor colorFrom, TColor colorTo,
                  bool horizontal) {
  const int from = horizontal ? left : top, to = horizontal ? right : bottom;
  const int across0 = horizontal ? top : left, across1 = horizontal ? bottom : right;
  // What one line from across0 to across1 covers, as the thin line does.
  const int start = across0 < across1 ? across0 : across1 + 1, length = std::abs(across1 - across0);
  TColor color = GradientStepColor(colorFrom, colorTo, from, to, from);
  int runStart = from;
  const auto brush = canvas.Brush;
  const auto fill = [&](int end) {
    canvas.Brush = {color, TBrushStyle::bsSolid};
    if (horizontal)
      canvas.FillRect({runStart, start, end, start + length});
    else
      canvas.FillRect({start, runStart, start + length, end});
  };
  for (int at = from + 1; at <= to; ++at) {
    const TColor next = GradientStepColor(colorFrom, colorTo, from, to, at);
    if (next == color) continue;
    fill(at);
    color = next;
    runStart = at;
  }
  fill(to + 1);
  canvas.Brush = brush;
  canvas.Pen.Color = color;
  canvas.MoveTo(horizontal ? to : across1, horizontal ? across1 : to);
}

}  // namespace

void DrawGradient(TCanvas& canvas, int left, int top, int right, int bottom, TColor colorFrom, TColor colorTo,
                  bool horizontal) {
  if (right == left || bottom == top) return;
  if (canvas.Pen.Style == TPenStyle::psSolid && canvas.Pen.Width <= 1 && left <= right && top <= bottom) {
    FillGradient(canvas, left, top, right, bottom, colorFrom, colorTo, horizontal);
    return;
  }
  if (horizontal) {
    for (int x = left; x <= right; ++x) {
      canvas.Pen.Color = GradientStepColor(colorFrom, colorTo, left, right, x);
      canvas.MoveTo(x, top);
      canvas.LineTo(x, bottom);
    }
  } else {
    for (int y = top; y <= bottom; ++y) {
      canvas.Pen.Color = GradientStepColor(colorFrom, colorTo, top, bottom, y);
      canvas.MoveTo(left, y);
      canvas.LineTo(right, y);
    }
  }
}

void DrawGradientRect(TCanvas& canvas, const TRect& rect, TColor colorFrom, TColor colorTo, bool horizontal) {
  DrawGradient(canvas, rect.Left, rect.Top, rect.Right, rect.Bottom, colorFrom, colorTo, horizontal);
}

}  // namespace qv
