#include "platform/gui/bitmap.h"
#include "platform/gui/canvas.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/text_measure.h"

#include <gtest/gtest.h>

#include <QPaintEvent>
#include <QWidget>

namespace qv {
namespace {

constexpr TColor Ink = 0x123456;
constexpr TColor Fill = 0x00C000;

class CanvasTest : public ::testing::Test {
protected:
  void SetUp() override { TestApplication(); }
};

struct LineCase {
  TPoint from, to, beforeEnd;
};

TEST_F(CanvasTest, LineLeavesOutItsEndPoint) {
  const LineCase cases[] = {
      {{2, 5}, {9, 5}, {8, 5}},  {{9, 5}, {2, 5}, {3, 5}}, {{4, 1}, {4, 8}, {4, 7}},
      {{4, 8}, {4, 1}, {4, 2}},  {{1, 1}, {8, 8}, {7, 7}}, {{8, 1}, {1, 4}, {2, 4}},
  };
  for (const LineCase& c : cases) {
    const QImage image = RenderPaint(12, 12, [&](TCanvas& canvas) {
      canvas.Pen.Color = Ink;
      canvas.MoveTo(c.from.X, c.from.Y);
      canvas.LineTo(c.to.X, c.to.Y);
      EXPECT_EQ(canvas.PenPos(), c.to);
    });
    EXPECT_EQ(SamplePixel(image, c.from.X, c.from.Y), Ink);
    EXPECT_EQ(SamplePixel(image, c.beforeEnd.X, c.beforeEnd.Y), Ink);
    EXPECT_EQ(SamplePixel(image, c.to.X, c.to.Y), clWhite) << c.to.X << "," << c.to.Y;
  }
}

struct RectCase {
  const char* name;
  TPenStyle pen;
  TBrushStyle brush;
  bool fillRect;
  TColor corner, inside, farCorner;  // (2,3), (4,5), (6,8)
};

TEST_F(CanvasTest, RectanglesCoverLeftTopAndExcludeRightBottom) {
  const RectCase cases[] = {
      {"filled", TPenStyle::psSolid, TBrushStyle::bsSolid, false, Ink, Fill, Ink},
      {"framed", TPenStyle::psSolid, TBrushStyle::bsClear, false, Ink, clWhite, Ink},
      {"no pen", TPenStyle::psClear, TBrushStyle::bsSolid, false, Fill, Fill, clWhite},
      {"FillRect", TPenStyle::psSolid, TBrushStyle::bsSolid, true, Fill, Fill, Fill},
  };
  for (const RectCase& c : cases) {
    const QImage image = RenderPaint(12, 12, [&](TCanvas& canvas) {
      canvas.Pen = {Ink, 1, c.pen};
      canvas.Brush = {Fill, c.brush};
      if (c.fillRect)
        canvas.FillRect({2, 3, 7, 9});
      else
        canvas.Rectangle({2, 3, 7, 9});
    });
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SamplePixel(image, 2, 3), c.corner);
    EXPECT_EQ(SamplePixel(image, 4, 5), c.inside);
    EXPECT_EQ(SamplePixel(image, 6, 8), c.farCorner);
    EXPECT_EQ(SamplePixel(image, 7, 8), clWhite);
    EXPECT_EQ(SamplePixel(image, 6, 9), clWhite);
    EXPECT_EQ(SamplePixel(image, 1, 3), clWhite);
    EXPECT_EQ(SamplePixel(image, 2, 2), clWhite);
  }
}

}  // namespace
}  // namespace qv
