#pragma once
// The row of a channel on the "now" page: the channel's name as a blurred watermark, the start
// time over a bar that shows how far a running broadcast has come, the genre badge, the title,
// a second line with channel, end and short description, and the picture at the right.
#include "grid/drawing/cell_context.h"

namespace qv {

// Draws the cell; measuring leaves Height as it is. Sets the cell's TitleCut.
void PaintFastViewCell(TCellContext& c);

}  // namespace qv
