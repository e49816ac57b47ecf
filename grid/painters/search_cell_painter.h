#pragma once
// The card of a search result: start time, day (or progress while running) and channel in a
// left column, the channel's logo and rating beside it, then the title, the picture at the
// right and the short description.
#include "grid/drawing/cell_context.h"

#include <string>

namespace qv {

// Draws the card; measuring leaves Height as it is. Sets the cell's TitleCut.
void PaintSearchCell(TCellContext& c);

// The channel's name in the card: whole up to 17 characters, else its first 16 and "...".
std::string SearchCardChannelName(const std::string& name);

}  // namespace qv
