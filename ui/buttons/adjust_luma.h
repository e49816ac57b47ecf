#pragma once
// The bevel colours of the flat button: a colour's hue brought to a chosen lightness.
#include "foundation/graphics/color.h"

namespace qv {

// level 0..255 on a lightness scale where 120 is the middle and 240 white: the colour is first
// moved to middle lightness (black and white become grey 127), then darkened below 120 or
// lightened above it. Rounding is half to even; channels stay within a byte.
TColor AdjustLuma(TColor color, int level);

}  // namespace qv
