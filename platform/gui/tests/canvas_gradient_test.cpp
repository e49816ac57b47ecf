#include "platform/gui/canvas_gradient.h"

#include "platform/gui/gui_test_harness.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(CanvasGradient, StepsAcrossElevenColumnsWithoutTheEndRow) {
  TestApplication();
  const QImage image = RenderPaint(12, 6, [](TCanvas& canvas) { DrawGradient(canvas, 0, 1, 10, 4, clBlack, clWhite, true); });
  const int expected[] = {0, 25, 51, 76, 102, 127, 153, 178, 204, 229, 255};
  for (int x = 0; x <= 10; ++x) {
    EXPECT_EQ(SamplePixel(image, x, 1), expected[x] * 0x010101) << x;
    EXPECT_EQ(SamplePixel(image, x, 3), expected[x] * 0x010101) << x;
    EXPECT_EQ(SamplePixel(image, x, 4), clWhite) << x;
  }
  EXPECT_EQ(SamplePixel(image, 5, 0), clWhite);
}

TEST(CanvasGradient, VerticalStepsAndEmptyGradients) {
  TestApplication();
  const QImage image = RenderPaint(6, 6, [](TCanvas& canvas) {
    DrawGradientRect(canvas, {1, 0, 4, 2}, clRed, clBlue, false);
    DrawGradient(canvas, 5, 0, 5, 6, clBlack, clBlack, false);
  });
  EXPECT_EQ(SamplePixel(image, 1, 0), clRed);
  EXPECT_EQ(SamplePixel(image, 3, 1), 0x7F0080);
  EXPECT_EQ(SamplePixel(image, 3, 2), clBlue);
  EXPECT_EQ(SamplePixel(image, 4, 2), clWhite);
  EXPECT_EQ(SamplePixel(image, 5, 3), clWhite);
}

}  // namespace
}  // namespace qv
