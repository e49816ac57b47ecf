#pragma once
// Where the hover box over a cut title goes: over the cell's text, as large as the title, and
// pulled left so that it stays inside the content and inside the window.
#include "foundation/base/geometry.h"

namespace qv {

struct TExtraTitlePlace {
  TRect Cell;          // the cell's bounds (content coordinates)
  int TimeTextLeft = 0;
  int TextWidth = 0, TextHeight = 0;  // of the title in the title font
  bool TopView = false;  // the top view's cells carry a header line above the title
  int HRange = 0, HPos = 0, Width = 0;
};

// The box's bounds in content coordinates.
TRect PlaceExtraTitle(const TExtraTitlePlace& place);

}  // namespace qv
