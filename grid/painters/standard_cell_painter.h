#pragma once
// The cell of the summary, detail, favourites and single-broadcast pages: start time and title
// on the first line (logo, subtitle ear and code at its right end), then under the title the
// channel and date line, the picture, the descriptions and the closing lines, as the page
// style shows them.
#include "foundation/listings/channel.h"
#include "grid/drawing/cell_context.h"
#include "grid/drawing/grid_texts.h"

#include <string>

namespace qv {

// Draws the cell (unless measuring) and advances Height by what it needs; the size class cuts
// the stack short. Sets the cell's TitleCut when painting.
void PaintStandardCell(TCellContext& c);

// The favourites' and single page's line under the title: "<channel>  (heute)", "(gestern)"
// or the start's date in the grid's date format; "(" alone opens it for an unknown channel.
std::string ChannelAndDateLine(const TChannel* channel, const TTVDat& dat, TDateTime now, const TGetTextEvent& texts);

}  // namespace qv
