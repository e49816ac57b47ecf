/*
 * Turns a broadcast's times into a clamped share of its length, ruling out a non-positive length
 * before dividing.
 */
#include "grid/drawing/running_progress.h"

#include <algorithm>

namespace qv {

double ElapsedFraction(const TTVDat& dat, TDateTime now) {
  const double length = dat.GetEndTime() - dat.Start;
  if (length <= 0) return 0;
  return std::clamp((now - dat.Start) / length, 0.0, 1.0);
}

}  // namespace qv
