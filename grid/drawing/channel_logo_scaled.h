#pragma once
// A channel's own logo fitted into a box, as the header strip and the highlight cards show it.
#include "foundation/listings/channel.h"
#include "platform/gui/canvas.h"

namespace qv {

// Draws the channel's Logo with its top-left corner at (x, y), half-tone stretched. A logo
// wider than maxWidth is shrunk to it with its width stretched by factor (the height follows
// width / (aspect x factor)); then one higher than maxHeight to that height. A logo that fits is
// drawn at its own size. A bound of 0 or less does not limit. A GIF's transparent parts leave
// the canvas as it was. Nothing without a logo.
void DrawChannelLogoScaled(TCanvas& canvas, const TChannel& channel, int x, int y, int maxWidth, int maxHeight,
                           double factor);

}  // namespace qv
