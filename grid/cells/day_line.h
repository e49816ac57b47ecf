#pragma once
// A band across the grid's content that announces a new day.
#include "foundation/base/geometry.h"
#include "foundation/listings/tv_dat.h"

namespace qv {

constexpr int DayLineHeight = 26;

struct TDayline {
  TRect Bounds;  // content coordinates, DayLineHeight high
  TDateTime Date = 0;
};

}  // namespace qv
