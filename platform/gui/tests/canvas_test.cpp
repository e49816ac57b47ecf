/*
 * Checks which pixels lines, rectangles and text cover on a canvas. Each test draws in a callback
 * given to RenderPaint, then samples the returned image on both sides of the expected edges.
 * Results that are not pixels, such as the pen position or a text extent, are checked inside the
 * callback while the canvas exists. Text tests use a fixture with fixed metrics, so positions can
 * be worked out by counting characters.
 */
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

// The field beforeEnd is the last pixel the line should paint, one step short of its end point.
struct LineCase {
  TPoint from, to, beforeEnd;
};

TEST_F(CanvasTest, LineLeavesOutItsEndPoint) {
  // Lines run both ways along each axis and along slopes. From (8, 1) to (1, 4), six of the seven
  // steps reach x 2 and y 1 + 6 * 3 / 7, about 3.6, which rounds to the pixel (2, 4).
  const LineCase cases[] = {
      {{2, 5}, {9, 5}, {8, 5}},  {{9, 5}, {2, 5}, {3, 5}}, {{4, 1}, {4, 8}, {4, 7}},
      {{4, 8}, {4, 1}, {4, 2}},  {{1, 1}, {8, 8}, {7, 7}}, {{8, 1}, {1, 4}, {2, 4}},
  };
  for (const LineCase& c : cases) {
    const QImage image = RenderPaint(12, 12, [&](TCanvas& canvas) {
      canvas.Pen.Color = Ink;
      canvas.MoveTo(c.from.X, c.from.Y);
      canvas.LineTo(c.to.X, c.to.Y);
      // The pen stands on the end point although it is not painted, so a following LineTo would
      // start there.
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
  // The rectangle {2, 3, 7, 9} covers x 2..6 and y 3..8. Without a pen, Rectangle leaves its far
  // corner (6, 8) white, while FillRect paints that pixel with the brush.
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
    // These four samples lie one pixel beyond the right, bottom, left and top edges.
    EXPECT_EQ(SamplePixel(image, 7, 8), clWhite);
    EXPECT_EQ(SamplePixel(image, 6, 9), clWhite);
    EXPECT_EQ(SamplePixel(image, 1, 3), clWhite);
    EXPECT_EQ(SamplePixel(image, 2, 2), clWhite);
  }
}

// Fixed metrics with a 10-pixel font: characters are 5 x 10 boxes in the font colour.
class CanvasTextTest : public CanvasTest {
protected:
  static void UseTestFont(TCanvas& canvas) {
    canvas.Font.Height = -10;
    canvas.Font.Color = Ink;
  }
  // Built with the fixture, before SetUp runs, and in force until the test is over.
  ScopedFixedFontMetrics fixed_;
};

TEST_F(CanvasTextTest, TextOutFillsItsCellOnlyWithASolidBrush) {
  for (const auto style : {TBrushStyle::bsSolid, TBrushStyle::bsClear}) {
    const QImage image = RenderPaint(30, 20, [&](TCanvas& canvas) {
      UseTestFont(canvas);
      canvas.Brush = {Fill, style};
      // Three characters of 5 x 10, the blank included. Drawn at (2, 3) they cover x 2..16 and y
      // 3..12, and the blank's cell is x 7..11.
      EXPECT_EQ(canvas.TextExtent("a b"), (TSize{15, 10}));
      canvas.TextOut(2, 3, "a b");
    });
    EXPECT_EQ(SamplePixel(image, 2, 3), Ink);
    EXPECT_EQ(SamplePixel(image, 8, 12), style == TBrushStyle::bsSolid ? Fill : clWhite);  // the blank
    EXPECT_EQ(SamplePixel(image, 16, 12), Ink);
    EXPECT_EQ(SamplePixel(image, 17, 12), clWhite);
    EXPECT_EQ(SamplePixel(image, 2, 13), clWhite);
  }
}

TEST_F(CanvasTextTest, TextAlignAndEscapementPlaceTheText) {
  const QImage image = RenderPaint(60, 60, [](TCanvas& canvas) {
    UseTestFont(canvas);
    canvas.Brush.Style = TBrushStyle::bsClear;
    // The text is 10 wide: centring on 30 starts it at 30 - 5 = 25, and right alignment at 30 - 10
    // = 20.
    canvas.TextAlign = TA_CENTER;
    canvas.TextOut(30, 0, "ab");  // x 25..34
    canvas.TextAlign = TA_RIGHT;
    canvas.TextOut(30, 12, "ab");  // x 20..29
    canvas.TextAlign = TA_LEFT;
    // Escapement counts tenths of a degree anticlockwise, so 900 turns the text to run straight
    // up.
    canvas.Font.Escapement = 900;
    canvas.TextOut(10, 50, "ab");  // upwards from (10, 50): x 10..19, y 41..50
  });
  EXPECT_EQ(SamplePixel(image, 25, 5), Ink);
  EXPECT_EQ(SamplePixel(image, 34, 5), Ink);
  EXPECT_EQ(SamplePixel(image, 35, 5), clWhite);
  EXPECT_EQ(SamplePixel(image, 29, 15), Ink);
  EXPECT_EQ(SamplePixel(image, 30, 15), clWhite);
  EXPECT_EQ(SamplePixel(image, 15, 45), Ink);
  EXPECT_EQ(SamplePixel(image, 15, 52), clWhite);
  EXPECT_EQ(SamplePixel(image, 21, 45), clWhite);
}

TEST_F(CanvasTextTest, DrawTextCutsWithAnEllipsisInsideANarrowRectangle) {
  TRect measured{4, 4, 34, 14};
  const QImage image = RenderPaint(60, 20, [&](TCanvas& canvas) {
    UseTestFont(canvas);
    canvas.Brush.Style = TBrushStyle::bsClear;
    const unsigned flags = DT_SINGLELINE | DT_END_ELLIPSIS;
    // A copy for the drawing call, because DrawText takes its rectangle by reference and the
    // measuring call below needs the original.
    TRect rect = measured;
    EXPECT_EQ(canvas.DrawText("Spielfilm", rect, flags), 10);
    EXPECT_EQ(canvas.DrawText("Spielfilm", measured, flags | DT_CALCRECT), 10);
  });
  // Six characters fit into 30 pixels. The three dots take 15 of them and leave room for three
  // letters of the nine, so the measured rectangle comes back as it went in.
  EXPECT_EQ(measured, (TRect{4, 4, 34, 14}));  // "Spi..." fills the 30 pixels
  EXPECT_EQ(SamplePixel(image, 33, 8), Ink);
  EXPECT_EQ(SamplePixel(image, 34, 8), clWhite);
}

TEST_F(CanvasTextTest, DrawTextClipsToItsRectangleUnlessTold) {
  // The flag also picks the expected colour below: 0 means the text is cut, any other value that
  // it runs on.
  for (const unsigned clip : {0u, DT_NOCLIP}) {
    const QImage image = RenderPaint(40, 20, [&](TCanvas& canvas) {
      UseTestFont(canvas);
      TRect rect{0, 0, 12, 10};
      canvas.DrawText("abcd", rect, DT_SINGLELINE | clip);
    });
    EXPECT_EQ(SamplePixel(image, 11, 5), Ink);
    // The rectangle ends at x 12, within the third character's cell of x 10..14. So x 11 and x 13
    // belong to the same box, and only clipping can tell them apart.
    EXPECT_EQ(SamplePixel(image, 13, 5), clip ? Ink : clWhite);
  }
}

}  // namespace
}  // namespace qv
