#pragma once
// Colour arithmetic on $00BBGGRR values and the integer HLS model (hue 0-359, lightness and
// saturation 0-100). Every function that takes a TColor resolves system colours first, except
// SplitRGB. Rounding is to the nearest integer with halves to the even neighbour.
#include "foundation/graphics/color.h"

#include <cstdint>
#include <string_view>

namespace qv {

struct TRGB {
  int R = 0, G = 0, B = 0;
  friend bool operator==(const TRGB&, const TRGB&) = default;
};

struct THLS {
  int H = 0, L = 0, S = 0;
  friend bool operator==(const THLS&, const THLS&) = default;
};

// The low three bytes as channels, without resolving (clNone thus reads as white).
TRGB SplitRGB(TColor color);
TColor JoinRGB(std::uint8_t r, std::uint8_t g, std::uint8_t b);

double FloatMin(double a, double b);
double FloatMax(double a, double b);
double FloatMin3(double a, double b, double c);
double FloatMax3(double a, double b, double c);

// Channels 0-255.
THLS RGBToHLS(int r, int g, int b);
// A hue outside 0-359 gives black.
TRGB HLSToRGB(int h, int l, int s);
THLS ColorToHLS(TColor color);
int GetColorLightness(TColor color);
TColor HLSToColor(int h, int l, int s);

// MixChannel of each channel: percent 0 gives color1, 100 gives color2.
TColor BlendColors(TColor color1, TColor color2, int percent);
// The hue and saturation of tint with the lightness of base.
TColor RecolorKeepLightness(TColor base, TColor tint);
// change: "N" sets the saturation, "+N"/"-N" add or take away, "+N%"/"-N%" scale by a percentage
// of the current saturation; the result stays within 0-100. Throws std::invalid_argument when N
// is not a number.
TColor AdjustColorSaturation(TColor color, std::string_view change);
// "R,G,B" in decimal, or a name beginning with "clblack"/"clwhite" (lower case), else 0.
// Throws std::invalid_argument for a part of "R,G,B" that is not a number.
TColor ParseColorText(std::string_view text);

// A channel value truncated and kept within a byte.
std::uint8_t TruncateToChannel(double value);
// truncate((c1 * (100 - percent) + c2 * percent) / 100) kept within a byte, computed exactly so
// that 0 gives c1 and 100 gives c2 (floating point would give 254 for 255 at 100 percent).
std::uint8_t MixChannel(int c1, int c2, int percent);

}  // namespace qv
