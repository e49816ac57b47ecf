#pragma once
// A channel's own logo picture shrunk into a box, for the channel heads of the header strip and
// the cards of the cell painters.
#include "foundation/listings/channel.h"
#include "platform/gui/canvas.h"

namespace qv {

// The colour a GIF logo's transparent pixels are keyed with.
constexpr TColor LogoKeyColor = 0x800080;

// Draws channel.Logo with its top-left corner at (x, y), half-tone stretched. A logo wider than
// maxWidth becomes maxWidth wide, then one higher than maxHeight becomes maxHeight high (a
// bound of 0 or less does not limit); when shrunk, the height follows the width stretched by
// factor. A logo that fits keeps its own size; its last row is left out of the stretch. A GIF
// (drawn one row higher on the key colour) leaves the canvas as it is under its transparent
// pixels. Nothing without a logo or for a kind that cannot be drawn.
void DrawChannelLogoScaled(TCanvas& canvas, const TChannel& channel, int x, int y, int maxWidth, int maxHeight,
                           double factor);

}  // namespace qv
