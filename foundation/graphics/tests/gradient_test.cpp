/*
 * Checks the step colours and the painted pixels of linear and radial gradients against
 * hand-computed values. A linear gradient includes the last column or row along its direction but
 * leaves out the far edge across it, which the "line end point" checks pin down.
 */
#include "foundation/graphics/gradient.h"

#include "foundation/graphics/color_math.h"

#include <gtest/gtest.h>

#include <vector>

namespace qv {
namespace {

TEST(Gradient, StepsOfBlackToWhiteOverElevenColumns) {
  // Step x is 255 * x / 10 with the fraction cut off, so x = 1 gives 25 from 25.5 and x = 3 gives
  // 76 from 76.5.
  const std::vector<int> expected = {0, 25, 51, 76, 102, 127, 153, 178, 204, 229, 255};
  TPixelBuffer picture(12, 3, 32, {9, 9, 9, 0});
  DrawGradient(picture, 0, 0, 10, 2, clBlack, clWhite, true);
  for (int x = 0; x <= 10; ++x) {
    EXPECT_EQ(SplitRGB(GradientStepColor(clBlack, clWhite, 0, 10, x)).G, expected[static_cast<std::size_t>(x)]);
    const std::uint8_t v = static_cast<std::uint8_t>(expected[static_cast<std::size_t>(x)]);
    EXPECT_EQ(picture.At(x, 0), (TBGRA{v, v, v, 255})) << x;
    EXPECT_EQ(picture.At(x, 1), (TBGRA{v, v, v, 255})) << x;
    EXPECT_EQ(picture.At(x, 2), (TBGRA{9, 9, 9, 0})) << "line end point";
  }
  // Column 11 lies past the inclusive end 10, so it keeps its fill and its zero alpha.
  EXPECT_EQ(picture.At(11, 0), (TBGRA{9, 9, 9, 0}));
}

TEST(Gradient, StepsFallAndEndExactlyOnTheTargetColour) {
  EXPECT_EQ(GradientStepColor(clWhite, clBlack, 0, 10, 1), 0xE6E6E6);  // 255 + trunc(-25.5)
  EXPECT_EQ(GradientStepColor(0x0000FF, 0xFF0000, 3, 10, 10), 0xFF0000);
  EXPECT_EQ(GradientStepColor(clBtnFace, clWindow, 0, 4, 0), ColorToRGB(clBtnFace));
}

TEST(Gradient, VerticalRowsAndEmptyRanges) {
  TPixelBuffer picture(4, 4, 24);
  DrawGradient(picture, 1, 0, 3, 3, clRed, clBlue, false);
  EXPECT_EQ(picture.At(1, 0), (TBGRA{0, 0, 255, 255}));
  EXPECT_EQ(picture.At(2, 3), (TBGRA{255, 0, 0, 255}));
  EXPECT_EQ(picture.At(3, 3), (TBGRA{0, 0, 0, 255})) << "line end point";
  EXPECT_EQ(picture.At(0, 1), (TBGRA{0, 0, 0, 255}));

  // Equal or reversed ends along the direction paint nothing, not even one line.
  const TPixelBuffer before = picture;
  DrawGradient(picture, 2, 0, 2, 3, clWhite, clWhite, true);
  DrawGradient(picture, 0, 1, 3, 1, clWhite, clWhite, false);
  DrawGradient(picture, 3, 0, 0, 3, clWhite, clWhite, true);
  EXPECT_EQ(picture, before);
  // Unlike those, a rectangle reaching past all four sides is clipped and still fills the last
  // pixel.
  DrawGradientRect(picture, {-5, -5, 50, 50}, clWhite, clWhite, true);
  EXPECT_EQ(picture.At(3, 3), (TBGRA{255, 255, 255, 255}));
}

TEST(Gradient, RadialRunsFromTheCentreToTheCorners) {
  TPixelBuffer picture(40, 20, 24);
  DrawRadialGradient(picture, clWhite, clBlack);
  const auto grey = [&](int x, int y) { return static_cast<int>(picture.At(x, y).g); };
  // With even sides the centre falls between pixels, so (19, 9) is merely close to white.
  EXPECT_GE(grey(19, 9), 240);
  EXPECT_LE(grey(0, 0), 10);
  EXPECT_LE(grey(39, 19), 10);
  // Along the ellipses: the edge midpoints are as far out as each other, both between.
  EXPECT_NEAR(grey(0, 10), grey(20, 0), 5);
  EXPECT_GT(grey(0, 10), grey(0, 0));
  EXPECT_LT(grey(0, 10), grey(19, 9));
  for (int x = 20; x < 39; ++x) EXPECT_GE(grey(x, 10), grey(x + 1, 10)) << "no brighter ring further out, " << x;
}

}  // namespace
}  // namespace qv
