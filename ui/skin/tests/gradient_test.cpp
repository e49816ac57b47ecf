/*
 * Renders a radial gradient panel off screen and samples its middle and corners, before and after
 * a change of colour and size.
 */
#include "ui/skin/gradient.h"

#include <gtest/gtest.h>

#include "foundation/graphics/color_math.h"
#include "platform/gui/gui_test_harness.h"

namespace qv {
namespace {

TEST(GradientPanel, RadialFromTheMiddleToTheCornersFollowsItsColoursAndSize) {
  TestApplication();
  TGradient panel;
  panel.SetRadial(true);
  panel.SetColorBegin(clWhite);
  panel.SetColorEnd(clBlack);
  panel.resize(120, 60);
  QImage image = RenderWidget(panel);
  // The middle of an even-sized panel falls between pixels, so the colours are checked with a
  // margin of 5 levels instead of exactly.
  EXPECT_GE(SplitRGB(SamplePixel(image, 60, 30)).G, 250);
  EXPECT_LE(SplitRGB(SamplePixel(image, 0, 0)).G, 5);
  EXPECT_LE(SplitRGB(SamplePixel(image, 119, 59)).G, 5);

  // A new colour and a new size are drawn, not an old picture.
  panel.SetColorBegin(clRed);
  panel.resize(200, 100);
  image = RenderWidget(panel);
  const TRGB middle = SplitRGB(SamplePixel(image, 100, 50));
  EXPECT_GE(middle.R, 250);
  EXPECT_LE(middle.G, 5);
  EXPECT_LE(SplitRGB(SamplePixel(image, 199, 99)).R, 5);
}

}  // namespace
}  // namespace qv
