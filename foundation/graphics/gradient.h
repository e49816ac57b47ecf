#pragma once
// Two-colour gradients drawn as one line per step. The step colours come from one function so
// that every canvas (this pixel buffer, the GUI canvas) draws exactly the same steps.
#include "foundation/graphics/color.h"
#include "foundation/base/geometry.h"
#include "foundation/graphics/pixel_buffer.h"

namespace qv {

// The colour of the line at position pos of a gradient whose lines run from position first to
// position last inclusive (x for a horizontal gradient, y for a vertical one): per channel of the
// resolved colours c1 + truncate((c2 - c1) / (last - first) * (pos - first)). first must differ
// from last. A canvas draws the gradient as: nothing when right = left or bottom = top;
// horizontal: for x = left..right (none when right < left) a line from (x, top) to (x, bottom)
// in GradientStepColor(from, to, left, right, x); vertical: for y = top..bottom a line from
// (left, y) to (right, y) in GradientStepColor(from, to, top, bottom, y); the end point of each
// line is not drawn.
TColor GradientStepColor(TColor colorFrom, TColor colorTo, int first, int last, int pos);

// That drawing on a picture; pixels outside the picture are left out, drawn pixels are opaque.
void DrawGradient(TPixelBuffer& picture, int left, int top, int right, int bottom, TColor colorFrom,
                  TColor colorTo, bool horizontal);
void DrawGradientRect(TPixelBuffer& picture, const TRect& rect, TColor colorFrom, TColor colorTo,
                      bool horizontal);

// A radial gradient over the whole picture: colorCentre in the middle, turning along ellipses of
// the picture's proportions into colorEdge, which the corners reach; drawn pixels are opaque.
void DrawRadialGradient(TPixelBuffer& picture, TColor colorCentre, TColor colorEdge);

}  // namespace qv
