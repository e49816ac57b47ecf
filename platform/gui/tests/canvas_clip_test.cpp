/*
 * Checks regions, clipping and the shapes and text measures of a canvas by sampling pixels just
 * inside and just outside each expected edge. Rectangles leave out their right and bottom edges,
 * and lines leave out their end point. Pen, brush, font and clip are state kept on the canvas, so
 * the steps within a test build on one another. Text tests put a ScopedFixedFontMetrics in force
 * to get character cells of known size.
 */
#include "platform/gui/bitmap.h"
#include "platform/gui/canvas.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/region.h"
#include "platform/gui/text_measure.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

constexpr TColor Ink = 0x123456;

class CanvasClipTest : public ::testing::Test {
protected:
  void SetUp() override { TestApplication(); }
};

TEST_F(CanvasClipTest, RegionsUniteAndTellWhichRectanglesTheyTouch) {
  TRegion region({0, 0, 10, 10});
  region.Add({20, 0, 30, 10});
  region.Add({5, 5, 5, 50});  // empty: adds nothing
  EXPECT_EQ(region.Bounds(), (TRect{0, 0, 30, 10}));
  // Only the pixel (9, 9) is shared, which is enough.
  EXPECT_TRUE(region.Intersects({9, 9, 12, 12}));
  EXPECT_FALSE(region.Intersects({10, 0, 20, 10}));  // the gap between, right edges excluded
  EXPECT_FALSE(region.Intersects({0, 10, 30, 20}));
  // An empty rectangle touches nothing, even where it lies within the region.
  EXPECT_FALSE(region.Intersects({3, 3, 3, 8}));
  EXPECT_TRUE(region.Contains({29, 9}));
  EXPECT_FALSE(region.Contains({30, 9}));
  EXPECT_EQ(region.Rects().size(), 2u);
  EXPECT_EQ(region.Translated(-20, 0).Bounds(), (TRect{-20, 0, 10, 10}));
  // The cut leaves 8..10 and 20..22. Bounds spans the gap between them, while Rects still holds
  // two pieces.
  EXPECT_EQ(region.Intersected({8, 2, 22, 4}).Bounds(), (TRect{8, 2, 22, 4}));
  EXPECT_EQ(region.Intersected({8, 2, 22, 4}).Rects().size(), 2u);
  EXPECT_TRUE(TRegion().Empty());
  EXPECT_EQ(TRegion().Bounds(), TRect{});
}

TEST_F(CanvasClipTest, ClipBoundsFillsTextAndBitmapCopiesUntilCleared) {
  ScopedFixedFontMetrics fixed;
  TBitmap tile(10, 10, 24);
  tile.Canvas().Brush.Color = Ink;
  tile.Canvas().FillRect({0, 0, 10, 10});
  TBitmap target(40, 20, 24);
  TCanvas& canvas = target.Canvas();
  // Two columns stay open, x 0..4 and x 30..39. The gap between them must remain white until the
  // clip is cleared.
  TRegion clip({0, 0, 5, 20});
  clip.Add({30, 0, 40, 20});
  canvas.SetClipRegion(clip);
  canvas.Brush.Color = clRed;
  canvas.FillRect({0, 10, 40, 20});
  canvas.Draw(0, 0, tile);   // half inside
  canvas.Draw(25, 0, tile);  // from x 30 on inside
  canvas.Release();          // the clip outlives the painting cycle
  canvas.Font.Height = -10;
  canvas.Font.Color = clBlue;
  canvas.Brush.Style = TBrushStyle::bsClear;
  // Two 5 x 10 cells cover x 30..39 and y 10..19, inside the right column and over the red fill.
  // Blue at (31, 15) shows that drawing goes on after Release.
  canvas.TextOut(30, 10, "ab");
  EXPECT_EQ(canvas.Pixel(4, 5), Ink);
  EXPECT_EQ(canvas.Pixel(5, 5), clWhite);
  EXPECT_EQ(canvas.Pixel(29, 5), clWhite);
  EXPECT_EQ(canvas.Pixel(30, 5), Ink);
  EXPECT_EQ(canvas.Pixel(4, 15), clRed);
  EXPECT_EQ(canvas.Pixel(20, 15), clWhite);
  EXPECT_EQ(canvas.Pixel(31, 15), clBlue);
  ASSERT_TRUE(canvas.ClipRegion().has_value());

  canvas.ClearClip();
  EXPECT_FALSE(canvas.ClipRegion().has_value());
  // The brush is still clear from the text. Its colour has stayed red.
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.FillRect({0, 10, 40, 20});
  EXPECT_EQ(canvas.Pixel(20, 15), clRed);
  SaveSnapshot(target.Image(), "canvas_clip");
}

TEST_F(CanvasClipTest, DotsRunThreeOnThreeOffAlongLinesAndOutlines) {
  const QImage image = RenderPaint(20, 12, [](TCanvas& canvas) {
    canvas.Pen = {Ink, 1, TPenStyle::psDot};
    canvas.MoveTo(1, 1);
    canvas.LineTo(15, 1);
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.Rectangle({1, 4, 9, 10});
  });
  for (int x = 1; x < 15; ++x) EXPECT_EQ(SamplePixel(image, x, 1), (x - 1) % 6 < 3 ? Ink : clWhite) << x;
  // Phase 14 % 6 = 2 would be a dot here, so the white comes from the line leaving out its end
  // point and not from a gap in the pattern.
  EXPECT_EQ(SamplePixel(image, 15, 1), clWhite);
  // The outline's pattern runs on round the corner: top edge x 1..7 gives phases 0..6.
  EXPECT_EQ(SamplePixel(image, 1, 4), Ink);
  EXPECT_EQ(SamplePixel(image, 4, 4), clWhite);
  EXPECT_EQ(SamplePixel(image, 7, 4), Ink);
  EXPECT_EQ(SamplePixel(image, 8, 4), Ink);   // phase 7
  EXPECT_EQ(SamplePixel(image, 8, 5), Ink);   // phase 8
  // Phase 9, and 9 % 6 = 3 begins the next gap.
  EXPECT_EQ(SamplePixel(image, 8, 6), clWhite);
}

TEST_F(CanvasClipTest, PolygonFillsItsTriangleAndPolylineFollowsItsPoints) {
  const QImage image = RenderPaint(20, 20, [](TCanvas& canvas) {
    // Pen and brush share a colour, so the samples do not depend on which of the two painted them.
    canvas.Pen.Color = clRed;
    canvas.Brush.Color = clRed;
    const TPoint triangle[] = {{0, 0}, {10, 0}, {0, 10}};
    canvas.Polygon(triangle);
    canvas.Pen.Color = Ink;
    const TPoint path[] = {{12, 2}, {18, 2}, {18, 8}};
    canvas.Polyline(path);
    // The pen moves to the last point although that pixel, (18, 8), is not painted.
    EXPECT_EQ(canvas.PenPos(), (TPoint{18, 8}));
  });
  EXPECT_EQ(SamplePixel(image, 2, 2), clRed);
  EXPECT_EQ(SamplePixel(image, 8, 8), clWhite);
  EXPECT_EQ(SamplePixel(image, 15, 2), Ink);
  EXPECT_EQ(SamplePixel(image, 18, 5), Ink);
  EXPECT_EQ(SamplePixel(image, 18, 8), clWhite);
}

TEST_F(CanvasClipTest, TheKeptMeasureFollowsTheFontAndTheMetricsMode) {
  TBitmap bitmap(10, 10, 24);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Font.Height = -10;
  // Taken with the real font before the fixed metrics apply, to compare with once they are gone.
  const int real = canvas.TextWidth("abcd");
  {
    ScopedFixedFontMetrics fixed;
    // Only the metrics mode has changed since the last measurement, so a measure kept by font
    // alone would give the old width. At 10 pixels high a character is 5 wide, and four make 20.
    EXPECT_EQ(canvas.TextWidth("abcd"), 20);
    canvas.Font.Color = clRed;  // the colour keeps the measure
    EXPECT_EQ(&canvas.Measure(), &canvas.Measure());
    EXPECT_EQ(canvas.Measure().Width(QStringLiteral("ab")), 10);
    canvas.Font.Height = -20;
    EXPECT_EQ(canvas.TextWidth("abcd"), 40);
    canvas.Font.Style = fsBold;
    EXPECT_EQ(canvas.TextExtent("a").cy, 20);
    canvas.Font.Style = 0;
    // Height and style return to their first values, so the width after the block can differ from
    // the first one only if the fixed measure were still in use.
    canvas.Font.Height = -10;
  }
  EXPECT_EQ(canvas.TextWidth("abcd"), real);
}

}  // namespace
}  // namespace qv
