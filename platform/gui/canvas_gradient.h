#pragma once
// Two-colour gradients on a canvas, one pen line per step, in the step colours foundation
// computes for every canvas; the pen keeps the last step's colour.
#include "foundation/graphics/color.h"
#include "foundation/base/geometry.h"
#include "platform/gui/canvas.h"

namespace qv {

void DrawGradient(TCanvas& canvas, int left, int top, int right, int bottom, TColor colorFrom, TColor colorTo,
                  bool horizontal);
void DrawGradientRect(TCanvas& canvas, const TRect& rect, TColor colorFrom, TColor colorTo, bool horizontal);

}  // namespace qv
