#include "platform/gui/canvas_gradient.h"

#include "foundation/graphics/gradient.h"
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

// Long gradients of few colours are filled in runs: the pixels and the pen's colour and place
// are those of one line a step drawn with MoveTo and LineTo.
TEST(CanvasGradient, RunsOfOneColourLeaveWhatLinesLeave) {
  TestApplication();
  for (const bool horizontal : {true, false}) {
    TColor penColor = clNone;
    TPoint penPos;
    const QImage image = RenderPaint(240, 40, [&](TCanvas& canvas) {
      DrawGradient(canvas, 3, 2, 230, 37, 0x203040, 0x304050, horizontal);
      penColor = canvas.Pen.Color;
      penPos = canvas.PenPos();
    });
    const QImage lines = RenderPaint(240, 40, [&](TCanvas& canvas) {
      for (int at = horizontal ? 3 : 2; at <= (horizontal ? 230 : 37); ++at) {
        canvas.Pen.Color = GradientStepColor(0x203040, 0x304050, horizontal ? 3 : 2, horizontal ? 230 : 37, at);
        canvas.MoveTo(horizontal ? at : 3, horizontal ? 2 : at);
        canvas.LineTo(horizontal ? at : 230, horizontal ? 37 : at);
      }
      EXPECT_EQ(canvas.Pen.Color, penColor) << horizontal;
      EXPECT_EQ(canvas.PenPos(), penPos) << horizontal;
    });
    EXPECT_EQ(image, lines) << horizontal;
  }
}

}  // namespace
}  // namespace qv
