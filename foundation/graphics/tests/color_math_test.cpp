/*
 * Checks the conversions between colour numbers, channels and hue, lightness and saturation, then
 * the functions built on them. Hue is in degrees, the other two in whole percent, so a conversion
 * there and back is only nearly exact and the round trip is tested with a tolerance.
 */
#include "foundation/graphics/color_math.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace qv {
namespace {

TEST(ColorMath, SplitAndJoinUseTheLowThreeBytes) {
  // Red is the lowest byte of a colour number, so the hex digits read blue, green, red. The
  // special value clNone is split like any other number and gives white.
  EXPECT_EQ(SplitRGB(0x00563412), (TRGB{0x12, 0x34, 0x56}));
  EXPECT_EQ(SplitRGB(clNone), (TRGB{255, 255, 255}));
  EXPECT_EQ(JoinRGB(0x12, 0x34, 0x56), 0x563412);
  EXPECT_EQ(FloatMin3(3, -1, 2), -1);
  EXPECT_EQ(FloatMax3(3, -1, 2), 3);
}

TEST(ColorMath, RGBToHLSVectors) {
  struct Case {
    TRGB rgb;
    THLS hls;
  };
  // Greys have no hue and report 0. For (200, 220, 240) the lightness is 220 / 255 = 86 percent,
  // the saturation 40 / (510 - 440) = 57 percent and the hue 240 - 60 * 20 / 40 = 210.
  for (const Case& c : {Case{{255, 0, 0}, {0, 50, 100}}, Case{{0, 0, 255}, {240, 50, 100}},
                        Case{{128, 128, 128}, {0, 50, 0}}, Case{{0, 255, 0}, {120, 50, 100}},
                        Case{{255, 255, 255}, {0, 100, 0}}, Case{{0, 0, 0}, {0, 0, 0}},
                        Case{{255, 0, 128}, {330, 50, 100}}, Case{{200, 220, 240}, {210, 86, 57}}}) {
    EXPECT_EQ(RGBToHLS(c.rgb.R, c.rgb.G, c.rgb.B), c.hls) << c.rgb.R << "," << c.rgb.G << "," << c.rgb.B;
  }
}

TEST(ColorMath, HLSToRGBVectors) {
  EXPECT_EQ(HLSToRGB(0, 50, 100), (TRGB{255, 0, 0}));
  EXPECT_EQ(HLSToRGB(240, 50, 100), (TRGB{0, 0, 255}));
  // Without saturation the hue has no effect, and 127.5 rounds up to 128.
  EXPECT_EQ(HLSToRGB(90, 50, 0), (TRGB{128, 128, 128}));
  // A hue of 360 does not wrap round to red; it gives black.
  EXPECT_EQ(HLSToRGB(360, 50, 100), (TRGB{0, 0, 0}));
  EXPECT_EQ(HLSToColor(120, 25, 100), JoinRGB(0, 128, 0));
}

TEST(ColorMath, HLSRoundTrip) {
  // The largest difference in any one channel after converting to HLS and back.
  const auto roundTripError = [](int r, int g, int b) {
    const THLS hls = RGBToHLS(r, g, b);
    const TRGB back = HLSToRGB(hls.H, hls.L, hls.S);
    return std::max({std::abs(back.R - r), std::abs(back.G - g), std::abs(back.B - b)});
  };
  for (const TRGB& c : {TRGB{255, 0, 0}, TRGB{0, 128, 128}, TRGB{255, 128, 0}, TRGB{212, 208, 200},
                        TRGB{255, 251, 240}, TRGB{192, 220, 192}, TRGB{180, 180, 180}, TRGB{10, 36, 106}}) {
    EXPECT_LE(roundTripError(c.R, c.G, c.B), 1) << c.R << "," << c.G << "," << c.B;
  }
  // Lightness and saturation in whole percent are 2.55 channel steps apart, so a few colours of
  // the cube come back further off: (166, 202, 240) gives (168, 203, 240).
  EXPECT_EQ(roundTripError(166, 202, 240), 2);
  int worst = 0;
  // The uneven steps sample 52 * 86 * 37 = 165464 colours, and keeping only the worst error leaves
  // one assertion for the lot.
  for (int r = 0; r < 256; r += 5) {
    for (int g = 0; g < 256; g += 3) {
      for (int b = 0; b < 256; b += 7) worst = std::max(worst, roundTripError(r, g, b));
    }
  }
  EXPECT_LE(worst, 5);
}

TEST(ColorMath, ColorFunctionsResolveSystemColours) {
  EXPECT_EQ(ColorToHLS(clBtnFace), RGBToHLS(212, 208, 200));
  EXPECT_EQ(GetColorLightness(clWindow), 100);
  // Blending rounds down, 127.5 to 0x7F, where HLSToRGB rounds up to 128. Percentages above 100
  // act as 100.
  EXPECT_EQ(BlendColors(clBlack, clWhite, 50), 0x7F7F7F);
  EXPECT_EQ(BlendColors(0x102030, clWindow, 0), 0x102030);
  EXPECT_EQ(BlendColors(0x102030, clWindow, 100), clWhite);
  EXPECT_EQ(BlendColors(clBlack, clWhite, 150), clWhite);
  // Mid grey has lightness 50, the same as pure red, so the result is red itself.
  EXPECT_EQ(RecolorKeepLightness(clGray, clRed), HLSToColor(0, 50, 100));
}

TEST(ColorMath, AdjustColorSaturation) {
  const TColor color = HLSToColor(200, 40, 60);
  // A sign makes the change relative: with % it is a share of the present saturation, without it a
  // number of points. Unsigned text sets the saturation itself, so "60" changes nothing here.
  // Results are held within 0 to 100.
  EXPECT_EQ(AdjustColorSaturation(color, "+0%"), HLSToColor(200, 40, 60));
  EXPECT_EQ(AdjustColorSaturation(color, "60"), AdjustColorSaturation(color, "+0%"));
  const THLS grey = ColorToHLS(AdjustColorSaturation(color, "-100%"));
  EXPECT_EQ(grey.S, 0);
  EXPECT_EQ(grey.L, ColorToHLS(color).L);
  EXPECT_EQ(ColorToHLS(AdjustColorSaturation(color, "-50%")).S, ColorToHLS(color).S / 2);
  EXPECT_EQ(ColorToHLS(AdjustColorSaturation(color, "+20")).S, ColorToHLS(color).S + 20);
  EXPECT_EQ(ColorToHLS(AdjustColorSaturation(color, "-200")).S, 0);
  EXPECT_EQ(ColorToHLS(AdjustColorSaturation(color, "+500%")).S, 100);
  EXPECT_THROW(AdjustColorSaturation(color, "+x%"), std::invalid_argument);
}

TEST(ColorMath, ParseColorText) {
  EXPECT_EQ(ParseColorText(" 255,128,0"), 33023);
  EXPECT_EQ(ParseColorText("255, 128, 0"), 0x0080FF);
  // Only the low byte of each number counts, so 256 becomes 0.
  EXPECT_EQ(ParseColorText("256,1,2"), 0x020100);
  EXPECT_EQ(ParseColorText("clWhite"), 0xFFFFFF);
  // Of these texts without commas only clWhite gives a colour other than black; unknown ones do
  // not throw.
  EXPECT_EQ(ParseColorText("  clblackish"), 0);
  EXPECT_EQ(ParseColorText("$00FFFFFF"), 0);
  EXPECT_EQ(ParseColorText("clRed"), 0);
  EXPECT_EQ(ParseColorText("white"), 0);
  // Once there are commas, exactly three numbers are needed.
  for (const char* bad : {"1,x,3", "1,2", "1,2,3,4", ",,"}) {
    EXPECT_THROW(ParseColorText(bad), std::invalid_argument) << bad;
  }
}

}  // namespace
}  // namespace qv
