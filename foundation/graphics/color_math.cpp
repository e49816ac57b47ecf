/*
 * Converts colours between packed TColor values, separate channels and the integer HLS model, and
 * builds blending, recolouring and saturation changes on top. These operations resolve system
 * colours, split the value into channels, compute, and pack the result again through JoinRGB. HLS
 * values are rounded to whole numbers, so a round trip can shift a channel slightly.
 * ParseColorText stands apart and reads a colour from text.
 */
#include "foundation/graphics/color_math.h"

#include "foundation/base/str_to_int.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace qv {
namespace {

// nearbyint follows the current rounding mode, which by default sends halves to the even
// neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

std::string Without(std::string_view text, char a, char b = '\0') {
  std::string result;
  for (char c : text) {
    if (c != a && c != b) result += c;
  }
  return result;
}

}  // namespace

TRGB SplitRGB(TColor color) { return {color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF}; }

TColor JoinRGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return r + g * 256 + b * 65536; }

double FloatMin(double a, double b) { return a < b ? a : b; }
double FloatMax(double a, double b) { return a > b ? a : b; }
double FloatMin3(double a, double b, double c) { return FloatMin(FloatMin(a, b), c); }
double FloatMax3(double a, double b, double c) { return FloatMax(FloatMax(a, b), c); }

std::uint8_t TruncateToChannel(double value) {
  return static_cast<std::uint8_t>(std::clamp(std::trunc(value), 0.0, 255.0));
}

std::uint8_t MixChannel(int c1, int c2, int percent) {
  // The division drops the fraction: 10 and 20 at 25 percent give 1250 / 100 = 12. A percent
  // outside 0-100 extrapolates, and the clamp then limits the result.
  const long long mixed = (static_cast<long long>(c1) * (100 - percent) + static_cast<long long>(c2) * percent) / 100;
  return static_cast<std::uint8_t>(std::clamp(mixed, 0LL, 255LL));
}

THLS RGBToHLS(int red, int green, int blue) {
  const double r = red / 255.0, g = green / 255.0, b = blue / 255.0;
  const double mn = FloatMin3(r, g, b), mx = FloatMax3(r, g, b);
  THLS hls;
  hls.L = RoundHalfEven((mn + mx) * 100 / 2);
  // Greys leave here with hue and saturation 0; past this point delta and both saturation divisors
  // are above zero.
  if (mx == mn) return hls;
  const double delta = mx - mn;
  hls.S = std::min(100, RoundHalfEven(hls.L <= 50 ? delta * 100 / (mx + mn) : delta * 100 / (2 - mx - mn)));
  if (r == mx) {
    hls.H = RoundHalfEven((g - b) / delta * 60);
  } else if (g == mx) {
    hls.H = RoundHalfEven(((b - r) / delta + 2) * 60);
  } else {
    hls.H = RoundHalfEven(((r - g) / delta + 4) * 60);
  }
  // A red maximum with more blue than green gives a negative hue: 255, 0, 128 yields -30, stored
  // as 330. The value is already rounded, so the sum cannot reach 360.
  if (hls.H < 0) hls.H += 360;
  return hls;
}

TRGB HLSToRGB(int h, int l, int s) {
  const double lf = l / 100.0, sf = s / 100.0;
  const int sector = static_cast<int>(h / 60.0);
  const double f = h / 60.0 - sector;
  // m2 and m1 are the highest and lowest channel levels; the third channel lies between them,
  // placed by f. Hue 30, lightness 50, saturation 100 gives m2 = 1, m1 = 0, f = 0.5, hence 255,
  // 128, 0.
  const double m2 = lf <= 0.5 ? lf * (1 + sf) : lf + sf - lf * sf;
  const double m1 = 2 * lf - m2;
  double r = lf, g = lf, b = lf;
  if (sf != 0) {
    const double up = m1 + (m2 - m1) * f;
    const double down = m1 + (m2 - m1) * (1 - f);
    switch (sector) {
      case 0: r = m2, g = up, b = m1; break;
      case 1: r = down, g = m2, b = m1; break;
      case 2: r = m1, g = m2, b = up; break;
      case 3: r = m1, g = down, b = m2; break;
      case 4: r = up, g = m1, b = m2; break;
      case 5: r = m2, g = m1, b = down; break;
      default: r = g = b = 0; break;
    }
  }
  return {RoundHalfEven(255 * r), RoundHalfEven(255 * g), RoundHalfEven(255 * b)};
}

THLS ColorToHLS(TColor color) {
  // SplitRGB alone would read a system colour's index as its red channel.
  const TRGB c = SplitRGB(ColorToRGB(color));
  return RGBToHLS(c.R, c.G, c.B);
}

int GetColorLightness(TColor color) { return ColorToHLS(color).L; }

TColor HLSToColor(int h, int l, int s) {
  const TRGB c = HLSToRGB(h, l, s);
  return JoinRGB(TruncateToChannel(c.R), TruncateToChannel(c.G), TruncateToChannel(c.B));
}

TColor BlendColors(TColor color1, TColor color2, int percent) {
  const TRGB a = SplitRGB(ColorToRGB(color1));
  const TRGB b = SplitRGB(ColorToRGB(color2));
  return JoinRGB(MixChannel(a.R, b.R, percent), MixChannel(a.G, b.G, percent), MixChannel(a.B, b.B, percent));
}

TColor RecolorKeepLightness(TColor base, TColor tint) {
  const THLS t = ColorToHLS(tint);
  return HLSToColor(t.H, GetColorLightness(base), t.S);
}

TColor AdjustColorSaturation(TColor color, std::string_view change) {
  THLS hls = ColorToHLS(color);
  const bool minus = change.find('-') != std::string_view::npos;
  const bool plus = change.find('+') != std::string_view::npos;
  const bool percent = change.find('%') != std::string_view::npos;
  if (minus && percent) {
    // The percentage is taken of the current saturation: "-20%" at 50 takes away 10 and leaves 40.
    hls.S -= RoundHalfEven(StrToInt(Without(change, '-', '%')) * hls.S / 100.0);
  } else if (plus && percent) {
    hls.S += RoundHalfEven(StrToInt(Without(change, '+', '%')) * hls.S / 100.0);
  } else if (minus) {
    hls.S -= StrToInt(Without(change, '-'));
  } else if (plus) {
    hls.S += StrToInt(Without(change, '+'));
  } else {
    hls.S = StrToInt(change);
  }
  return HLSToColor(hls.H, hls.L, std::clamp(hls.S, 0, 100));
}

TColor ParseColorText(std::string_view text) {
  // The min turns npos, found for an empty or all-blank text, into the text's length, so the
  // removal stays in range.
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  if (text.starts_with('$')) return 0;
  if (const auto first = text.find(','); first != std::string_view::npos) {
    const auto second = text.find(',', first + 1);
    // Only the low byte of each number is kept, so 300 becomes 44.
    const auto part = [](std::string_view p) { return static_cast<std::uint8_t>(StrToInt(p) & 0xFF); };
    const std::string_view middle = text.substr(first + 1, second == std::string_view::npos ? second : second - first - 1);
    const std::string_view last = second == std::string_view::npos ? std::string_view() : text.substr(second + 1);
    return JoinRGB(part(text.substr(0, first)), part(middle), part(last));
  }
  std::string lower(text);
  // tolower is undefined for negative values, hence the unsigned char parameter.
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower.starts_with("clblack")) return clBlack;
  if (lower.starts_with("clwhite")) return clWhite;
  return 0;
}

}  // namespace qv
