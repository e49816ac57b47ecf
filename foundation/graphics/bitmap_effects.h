#pragma once
// Simple picture effects of the skin and the programme grid. Each switches the picture to
// 24 bits first and truncates every new channel value (kept within 0-255).
#include "foundation/graphics/color.h"
#include "foundation/base/geometry.h"
#include "foundation/graphics/pixel_buffer.h"

namespace qv {

// Each channel moves percent of the way towards the resolved colour's channel.
void TintBitmap(TPixelBuffer& picture, TColor color, int percent);
// Each channel moves percent of the way towards the pixel's grey value (R + G + B) div 3.
void DesaturateBitmap(TPixelBuffer& picture, int percent);
// Every pixel takes the colour's hue and saturation; its own lightness is scaled by the colour's
// lightness / 50 (so a colour of lightness 50 keeps every pixel's lightness).
void ColorizeBitmap(TPixelBuffer& picture, TColor color);
// Smears each row to the right: a running value per channel, starting at the row's first pixel,
// becomes original * (100 - amount) / 100 + value * amount / 100 at every pixel. 0 changes nothing.
void BlurBitmapHorizontal(TPixelBuffer& picture, int amount);

// The size of a width x height picture scaled to fit maxWidth x maxHeight (a bound of 0 or less
// does not limit), keeping its proportions; never larger than the picture unless allowGrow.
// (0, 0) when a side is below 1.
TPoint FitImageSize(int width, int height, int maxWidth, int maxHeight, bool allowGrow);

}  // namespace qv
