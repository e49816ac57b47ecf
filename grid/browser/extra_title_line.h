#pragma once
// The hover box that shows a cut title of a grid cell in full.
#include "foundation/base/geometry.h"

namespace qv {

struct TCell;

struct TExtraTitelLine {
  TRect Bounds;  // content coordinates
  TCell* Cell = nullptr;
};

}  // namespace qv
