#include "grid/daylines/day_line_painter.h"

#include "grid/drawing/tests/grid_fixture.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/text_measure.h"

namespace qv::test {
namespace {

class DayLinePainterTest : public GridFixture {
protected:
  // Day line 0, drawn 5 pixels down into a bitmap of the line's width.
  TBitmap& Draw(int width) {
    bitmap_ = std::make_unique<TBitmap>(width, 40, 24);
    DrawDayLine(*grid_, {0, 5}, bitmap_->Canvas(), 0, grid_->DayLines()[0].Bounds);
    return *bitmap_;
  }
  // The rightmost pixel of the row in the colour, -1 for none.
  static int LastOf(TBitmap& bitmap, int y, TColor color) {
    for (int x = bitmap.Width() - 1; x >= 0; --x)
      if (bitmap.Canvas().Pixel(x, y) == color) return x;
    return -1;
  }
  ScopedFixedFontMetrics fixed_;
  std::unique_ptr<TBitmap> bitmap_;
};

TEST_F(DayLinePainterTest, EveryColumnOfTheRangeShowsTheDateBesideItsTimeStrip) {
  const int e = grid_->CellExtent(), textLeft = grid_->TimeTextLeft();
  grid_->SetScrollRanges(2 * e, 500);
  grid_->AddDayline(0, 0, 3 * e, Day);
  TBitmap& line = Draw(3 * e);
  const TColor text = Colors().TxtTime;
  // The date ("Mittwoch, ..."), one box per letter, 10 right of each column's text edge.
  EXPECT_EQ(line.Canvas().Pixel(textLeft + 11, 18), text);
  EXPECT_EQ(line.Canvas().Pixel(e + textLeft + 11, 18), text);
  EXPECT_NE(line.Canvas().Pixel(e + textLeft + 8, 18), text);
  // The third column lies beyond the range: gradient only.
  EXPECT_LT(LastOf(line, 18, text), 2 * e);
  // The strip starts in Night1; the band above and below is the line's own gradient.
  EXPECT_EQ(line.Canvas().Pixel(e, 18), Colors().Night1);
  EXPECT_EQ(line.Canvas().Pixel(2 * e + 60, 5), Colors().GroundCell);
}

TEST_F(DayLinePainterTest, ADateWiderThanTheColumnIsDrawnSmallerWithAThinMarginThenCut) {
  grid_->SetCellScale(40);
  const int e = grid_->CellExtent(), textLeft = grid_->TimeTextLeft();
  grid_->SetScrollRanges(e, 500);
  grid_->AddDayline(0, 0, 2 * e, Day);
  TBitmap& line = Draw(2 * e);
  const TColor text = Colors().TxtTime;
  EXPECT_EQ(line.Canvas().Pixel(textLeft + 3, 18), text);
  EXPECT_NE(line.Canvas().Pixel(textLeft + 1, 18), text);
  // Cut with "..." to the column: nothing of it reaches the next one.
  const int last = LastOf(line, 18, text);
  EXPECT_GT(last, textLeft);
  EXPECT_LT(last, e);
}

TEST_F(DayLinePainterTest, ASearchDayLineIsAFramedBandWithTheDayInARedBox) {
  grid_->SetPageStyle(TPageStyle::psSearch);
  const int e = grid_->CellExtent();
  grid_->AddDayline(0, 0, 3 * e, Day);
  TBitmap& line = Draw(3 * e);
  // Page ground round the frame, the frame in Txt, the red box, the date in Txt after it.
  EXPECT_EQ(line.Canvas().Pixel(1, 15), Colors().GroundAll);
  EXPECT_EQ(line.Canvas().Pixel(3, 15), Colors().Txt);
  EXPECT_EQ(line.Canvas().Pixel(60, 28), TColor{0x0000FF});
  EXPECT_EQ(line.Canvas().Pixel(14, 10), clWhite);
  EXPECT_EQ(line.Canvas().Pixel(94, 10), Colors().Txt);
  EXPECT_EQ(line.Canvas().Pixel(3 * e - 10, 28), Colors().GroundCell);
}

TEST_F(DayLinePainterTest, AnIndexBeyondTheDayLinesDrawsNothing) {
  grid_->AddDayline(0, 0, 100, Day);
  TBitmap bitmap(100, 40, 24);
  DrawDayLine(*grid_, {0, 0}, bitmap.Canvas(), 1, {0, 0, 100, 26});
  EXPECT_EQ(bitmap.Canvas().Pixel(50, 10), clWhite);
}

}  // namespace
}  // namespace qv::test
