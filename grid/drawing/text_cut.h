#pragma once
// One line of text cut to a width with "...", search words drawn over it in red.
#include "foundation/graphics/color.h"
#include "grid/drawing/search_terms.h"
#include "platform/gui/canvas.h"

#include <string>

namespace qv {

// Draws text without its line breaks at (x, y) in the canvas font and color, with a clear brush
// (solid again afterwards). When it is wider than maxWidth, the longest beginning that fits with
// "..." is drawn instead (down to "..." alone). The first occurrence of each term in the drawn
// text is drawn again in red. True when the whole text fitted.
bool DrawTextCut(TCanvas& canvas, int x, int y, int maxWidth, const std::string& text, TColor color,
                 TSearchTerms terms = {}, bool exact = false);

}  // namespace qv
