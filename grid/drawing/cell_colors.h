#pragma once
// A cell's colours from the active colour set: the time strip by the day part of its start,
// tinted for a running and a marked broadcast, then blended with the focus colours for the
// keyboard's active cell, or faded when the broadcast does not match the genre selection.
#include "grid/colors/color_set.h"
#include "grid/drawing/cell_context.h"

namespace qv {

// Sets the strip, ground, text and time colours of the context (the page ground too).
void WorkOutCellColors(TCellContext& c, const TColorSet& set);

// The frames over a drawn cell: a marked broadcast's one-pixel frame in the strip colour, then
// the active cell's black frame with a dark blue one inside it.
void DrawCellFrames(TCellContext& c);

}  // namespace qv
