#pragma once
// A text wrapped into a rectangle, flowing beside an obstacle (a picture) while the lines are
// above its bottom, search words drawn in red, "..." after the last line that fits.
#include "foundation/base/geometry.h"
#include "grid/drawing/search_terms.h"
#include "platform/gui/canvas.h"

#include <string>

namespace qv {

struct TTextBlock {
  TRect Area;
  // Lines above Obstacle.Bottom start at Obstacle.Right.
  TRect Obstacle;
  // Only measure: nothing is drawn and the area has no bottom.
  bool MeasureOnly = false;
  // The height reaches down to the obstacle's bottom at least.
  bool IncludeObstacle = false;
};

// Lines break between words where they can and at CR LF pairs; tabs count as blanks and
// leading blanks of a line are dropped. The normal colour is the canvas font colour. Returns
// the height used.
int DrawTextBlock(TCanvas& canvas, const TTextBlock& block, const std::string& text, TSearchTerms terms = {},
                  bool exact = false);

}  // namespace qv
