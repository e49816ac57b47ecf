#include "platform/gui/canvas_gradient.h"

#include "foundation/graphics/gradient.h"

namespace qv {

void DrawGradient(TCanvas& canvas, int left, int top, int right, int bottom, TColor colorFrom, TColor colorTo,
                  bool horizontal) {
  if (right == left || bottom == top) return;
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
