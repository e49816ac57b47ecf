#include "ui/buttons/adjust_luma.h"

#include "foundation/graphics/color_math.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qv {
namespace {

// The FPU's default rounding: to nearest, halves to the even neighbour.
int Round(double value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace

TColor AdjustLuma(TColor color, int level) {
  const TRGB rgb = SplitRGB(ColorToRGB(color));
  std::array<double, 3> c{double(rgb.R), double(rgb.G), double(rgb.B)};
  const int sum = rgb.R + rgb.G + rgb.B;
  if (sum == 0 || sum == 765) {
    c = {127, 127, 127};
  } else {
    const double high = std::max({c[0], c[1], c[2]}) * 240 / 255;
    const double low = std::min({c[0], c[1], c[2]}) * 240 / 255;
    const double lightness = (high - low) / 2 + low;
    if (lightness != 120) {
      // Next to black or white the divisor would round to 0 (a division by zero); one is the
      // smallest spread there is.
      const int spread = std::max(1, std::min(Round(2 * lightness), Round(480 - 2 * lightness)) / 2);
      for (double& channel : c)
        channel = lightness < 120 ? Round(channel * 120 / spread) : Round(255 - (255 - channel) * 120 / spread);
    }
  }
  for (double& channel : c) {
    if (level < 120) channel = Round(level * channel / 120);
    if (level > 120) channel = Round(channel + (level - 120) * (255 - channel) / 120);
    channel = std::clamp(channel, 0.0, 255.0);
  }
  return JoinRGB(static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]), static_cast<std::uint8_t>(c[2]));
}

}  // namespace qv
