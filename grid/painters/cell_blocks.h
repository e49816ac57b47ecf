#pragma once
// The pieces the cell painters share: the broadcast's picture, wrapped text blocks in the
// context's text rectangle around its picture rectangle, the closing lines (duration, age
// advice, information line) and the attribute icon row.
#include "foundation/listings/channel.h"
#include "grid/drawing/cell_context.h"

#include <string>

namespace qv {

// The broadcast's channel in the grid's channel set-up; nullptr when unknown or unbound.
const TChannel* ChannelOf(const TCellContext& c);

// Whether the broadcast has a picture and the grid shows pictures.
bool ShowsPicture(const TCellContext& c);
// The picture's size fitted into the bounds (FitImageSize); (0, 0) without a picture.
TPoint BroadcastPictureSize(const TCellContext& c, int maxWidth, int maxHeight, bool allowGrow);

// When painting, the picture stretched to PictureSize, faded towards the cell ground like the
// cell (50 % without a genre match, a further 15 % when marked), drawn at (x, y). PictureRect
// := its rectangle there.
void DrawCellPicture(TCellContext& c, int x, int y);

// TextRect := area; text wrapped there around PictureRect (drawn unless measuring), with the
// grid's search words when asked for. Returns its height; with includeObstacle at least down
// to PictureRect's bottom.
int DrawCellText(TCellContext& c, const TRect& area, const std::string& text, bool includeObstacle,
                 bool searchWords);

// "Dauer ~ 90min bis 21:15" in the grid's texts.
std::string DurationLine(const TCellContext& c);
// The age advice text with the broadcast's minimum age in place of its "%d".
std::string AgeLine(const TCellContext& c);

// The text column of the standard and top-view cells from Top + Height down.
TRect TextColumn(const TCellContext& c);

// Below the descriptions, each in the text column, advancing Height: the duration line when the
// broadcast has a plausible stop time (+ 6; an end days away or before the start would show a
// wrong length and time), the age advice when it has one (+ 6) and the information
// line Text6 when not empty (+ 8). withinCell: each only while Top + Height is still above
// Bottom.
void DrawClosingLines(TCellContext& c, bool withinCell);

// When painting and the broadcast has attributes, their icon row at the text column, Top +
// Height, 16 + FontSizeCorrection high, faded half towards the cell ground; left out where it
// does not fit above the cell's bottom.
void DrawCellAttributeIcons(TCellContext& c);

}  // namespace qv
