#include "platform/gui/canvas_gradient.h"

#include "foundation/graphics/gradient.h"
#include "platform/gui/gui_test_harness.h"

#include <gtest/gtest.h>

#include <functional>

#include <QPixmap>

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

// The gradient fills its area from a ramp of step colours kept per colour pair and length: the
// pixels and the pen's colour and place are those of one line a step drawn with MoveTo and
// LineTo, on either kind of image, within a clip, partly outside the image, and again from the
// kept ramp.
TEST(CanvasGradient, FillsWhatLinesDrawAlsoClippedAndFromTheKeptRamp) {
  TestApplication();
  struct TCase {
    TRect area;
    TColor from, to;
    bool clipped;
    QImage::Format format;
  };
  const TCase cases[] = {
      {{3, 2, 230, 37}, 0x203040, 0x304050, false, QImage::Format_ARGB32},  // long runs of one colour
      {{3, 2, 230, 37}, clBlack, clWhite, true, QImage::Format_RGB32},
      {{-20, -5, 60, 30}, clRed, clBlue, false, QImage::Format_RGB32},     // reaches over the top left
      {{200, 10, 260, 50}, clBtnFace, clNavy, true, QImage::Format_ARGB32},  // over the bottom right
  };
  const TRegion clip = [] {
    TRegion region(TRect{0, 0, 90, 25});
    region.Add({120, 15, 240, 40});
    return region;
  }();
  for (const TCase& c : cases) {
    for (const bool horizontal : {true, false}) {
      const auto paint = [&](const std::function<void(TCanvas&)>& draw) {
        QImage image(240, 40, c.format);
        image.fill(Qt::white);
        TCanvas canvas(&image);
        if (c.clipped) canvas.SetClipRegion(clip);
        draw(canvas);
        canvas.Release();
        return image;
      };
      const TRect& a = c.area;
      TColor penColor = clNone;
      TPoint penPos;
      const QImage lines = paint([&](TCanvas& canvas) {
        const int first = horizontal ? a.Left : a.Top, last = horizontal ? a.Right : a.Bottom;
        for (int at = first; at <= last; ++at) {
          canvas.Pen.Color = GradientStepColor(c.from, c.to, first, last, at);
          canvas.MoveTo(horizontal ? at : a.Left, horizontal ? a.Top : at);
          canvas.LineTo(horizontal ? at : a.Right, horizontal ? a.Bottom : at);
        }
        penColor = canvas.Pen.Color;
        penPos = canvas.PenPos();
      });
      for (int round = 0; round < 2; ++round) {
        const QImage filled = paint([&](TCanvas& canvas) {
          DrawGradientRect(canvas, a, c.from, c.to, horizontal);
          EXPECT_EQ(canvas.Pen.Color, penColor) << horizontal;
          EXPECT_EQ(canvas.PenPos(), penPos) << horizontal;
        });
        EXPECT_EQ(filled, lines) << a.Left << " " << horizontal << " round " << round;
      }
    }
  }
}

// On a device whose pixels the canvas cannot reach, the ramp is filled by the painter.
TEST(CanvasGradient, APixmapGetsTheSamePixels) {
  TestApplication();
  QPixmap pixmap(120, 30);
  pixmap.fill(Qt::white);
  {
    TCanvas canvas(&pixmap);
    DrawGradient(canvas, 2, 3, 110, 25, 0x102030, 0x605040, true);
    DrawGradient(canvas, 40, 0, 80, 29, clLime, clMaroon, false);
  }
  const QImage direct = RenderPaint(120, 30, [](TCanvas& canvas) {
    DrawGradient(canvas, 2, 3, 110, 25, 0x102030, 0x605040, true);
    DrawGradient(canvas, 40, 0, 80, 29, clLime, clMaroon, false);
  });
  EXPECT_EQ(pixmap.toImage().convertToFormat(QImage::Format_ARGB32), direct);
}

}  // namespace
}  // namespace qv
