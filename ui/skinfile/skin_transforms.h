#pragma once
// The transform language of skin images: each line cuts a piece out of the picture, blurs or
// colourises it, or shades an edge or a corner of it with the skin's shadow colours.
//
//   noStretchXifLargerBMP, noStretchYifLargerBMP   later cutouts report a picture larger than
//                                                  the screen through noStretchX / noStretchY
//   cutout(x,y,w,h)   the picture becomes that piece, shrunk into the picture
//   blur(n), colorize(colour)
//   brdLeft, brdTop, brdBottom, brdRight, brdTL, brdTR, brdBL, brdBR, shdLeft, shdTop, outTop,
//   outBottom (x,y,w,h)   edge effects
//
// A line is known by the word it begins with (letter case counts); other lines do nothing.
#include <string>
#include <vector>

#include "foundation/base/geometry.h"
#include "foundation/graphics/color.h"
#include "foundation/graphics/pixel_buffer.h"
#include "ui/skinfile/skin_settings.h"

namespace qv {

// Edge effect kinds: 0 darkest at the bottom, 1 at the top, 2 at the right, 3 at the left;
// 4..7 corners strongest at bottom-right, bottom-left, top-right, top-left.
enum class TEdgeKind { Bottom, Top, Right, Left, BottomRight, BottomLeft, TopRight, TopLeft };

// Blends colour into the inclusive rectangle from (x, y) to (x + w - 1, y + h - 1), shrunk into
// the picture, by a weight that grows across it towards the kind's edge or corner, scaled by
// (100 - intensity) / 100. Corner kinds mix colour1 and colour2 by the angle seen from the
// corner. The picture becomes 32 bits per pixel; an intensity above 99 changes nothing more.
void DrawEdgeEffect(TPixelBuffer& picture, TEdgeKind kind, int x, int y, int w, int h, TColor colour1, TColor colour2,
                    int intensity);

// Runs the lines in order on picture with the skin's shadow settings and the screen's size.
// A line whose numbers do not convert is logged and left out.
void TransformPixels(TPixelBuffer& picture, const std::vector<std::string>& transforms, const TSkinSettings& settings,
                     TPoint screenSize, bool& noStretchX, bool& noStretchY);

}  // namespace qv
