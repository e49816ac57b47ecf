/*
 * Keeps the answer between fitting, a length taken to fit, and tooLong, one taken not to, and
 * narrows that gap until the two are neighbours.
 */
#include "grid/drawing/fitting_length.h"

#include <algorithm>

namespace qv {

qsizetype FittingLength(QStringView rest, qsizetype guess, const std::function<bool(QStringView)>& fits) {
  if (rest.isEmpty()) return 0;
  qsizetype fitting = 0, tooLong = rest.size() + 1;
  const qsizetype probe = std::clamp<qsizetype>(guess, 1, rest.size());
  // Up from a start that fits, down from one that does not.
  const bool up = fits(rest.left(probe));
  (up ? fitting : tooLong) = probe;
  // With guess 10 and answer 13, the probes are 10, 11, 13 and 17, then 15 and 14 by halving.
  // Going down, length 0 is never measured.
  for (qsizetype step = 1; up ? fitting < rest.size() : tooLong - step > 0; step *= 2) {
    const qsizetype next = up ? std::min(rest.size(), fitting + step) : tooLong - step;
    const bool nextFits = fits(rest.left(next));
    (nextFits ? fitting : tooLong) = next;
    if (nextFits != up) break;
  }
  if (fitting == rest.size()) return fitting;
  while (tooLong - fitting > 1) {
    const qsizetype middle = fitting + (tooLong - fitting) / 2;
    (fits(rest.left(middle)) ? fitting : tooLong) = middle;
  }
  return fitting;
}

}  // namespace qv
