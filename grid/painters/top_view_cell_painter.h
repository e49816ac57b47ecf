#pragma once
// The large cell of the highlights page: a dark header band with the channel's logos and the
// day when the cell is large enough, the time strip below it, then the title, the picture and
// the texts.
#include "grid/drawing/cell_context.h"
#include "grid/drawing/grid_texts.h"

#include <string>

namespace qv {

// Draws the cell (unless measuring) and sets Height to what it used, from 0. Sets the cell's
// TitleCut when painting.
void PaintTopViewCell(TCellContext& c);

// The day in the header band: "heute", "morgen" or the start's short day name.
std::string TopViewDay(TDateTime start, TDateTime now, const TGetTextEvent& texts);

}  // namespace qv
