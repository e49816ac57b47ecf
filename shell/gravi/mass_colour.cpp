/*
 * Maps a mass to a colour through five bands ending at T1 to T5, with f running from 0 to 1 across
 * each. A mass above T5, or NaN, fails every comparison and gets the last colour.
 */
#include "shell/gravi/gravi_world.h"

#include <algorithm>

namespace qv {

namespace {

int T(double x) { return static_cast<int>(x); }

TColor Rgb(int r, int g, int b) { return r | g << 8 | b << 16; }

}  // namespace

TColor MassColour(double m) {
  if (m < 0) return Rgb(255, 0, 0);
  if (m <= T1) {
    const double f = m / T1;
    return Rgb(255 - T(155 * f), 255 - T(155 * f), 200 + T(55 * f));
  }
  if (m <= T2) {
    // Mass 70 lies halfway, so f = 0.5 gives 135, 135, 153.
    const double f = (m - T1) / (T2 - T1);
    return Rgb(100 + T(70 * f), 100 + T(70 * f), 255 - T(205 * f));
  }
  if (m <= T3) {
    const double f = (m - T2) / (T3 - T2);
    return Rgb(170, 170 - T(40 * f), 50 + T(30 * f));
  }
  if (m <= T4) {
    const double f = (m - T3) / (T4 - T3);
    // The caps stop green at 240 and blue at 180, exactly where the next band starts.
    return Rgb(255, 120 + std::min(T(200 * f), 120), 120 + std::min(T(200 * f), 60));
  }
  if (m <= T5) {
    const double f = (m - T4) / (T5 - T4);
    return Rgb(255 - T(160 * f), 240 - T(100 * f), 180 + std::min(T(150 * f), 75));
  }
  return 0x222222;
}

}  // namespace qv
