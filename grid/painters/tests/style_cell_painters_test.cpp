/*
 * Drives the top view, fast view and search painters, and the standard one where it shares the
 * icon row, with contexts built for one sample broadcast. Expected positions are worked out from
 * the grid's own fonts and columns, so they follow the metrics. Where the context does not hold
 * the result, the tests look at pixels or catch the rectangle given to the rating hook.
 */
#include "grid/painters/cell_painters.h"
#include "grid/drawing/attribute_icons.h"
#include "grid/painters/fast_view_cell_painter.h"
#include "grid/painters/search_cell_painter.h"
#include "grid/painters/standard_cell_painter.h"
#include "grid/painters/top_view_cell_painter.h"

#include "grid/painters/tests/painter_fixture.h"
#include "platform/gui/text_measure.h"

namespace qv::test {
namespace {

using enum TPageStyle;

class StyleCellTest : public PainterFixture {
protected:
  TTVDat* Tatort() { return Add(1, Day + 20 * Hour + 15 * Minute, Day + 21 * Hour + 45 * Minute, "Tatort"); }

  ScopedFixedFontMetrics fixed_;
};

TEST_F(StyleCellTest, TopViewDayIsTodayTomorrowOrTheShortDayName) {
  const TTVBrowser::TGetTextEvent texts = grid_->OnGetText;
  // Late evening shows that calendar days count: six in the morning is 7 hours away and still
  // "morgen". Day is a Tuesday, so two days on is "Do", and yesterday has no word of its own and
  // becomes "Mo".
  const TDateTime now = Day + 23 * Hour;
  EXPECT_EQ(TopViewDay(Day + 20 * Hour, now, texts), "heute");
  EXPECT_EQ(TopViewDay(Day + 1 + 6 * Hour, now, texts), "morgen");
  EXPECT_EQ(TopViewDay(Day + 2 + 6 * Hour, now, texts), "Do");
  EXPECT_EQ(TopViewDay(Day - 1 + 6 * Hour, now, texts), "Mo");
}

TEST_F(StyleCellTest, TopViewBandNeedsMoreThan20000SquarePixels) {
  grid_->SetPageStyle(psTopView);
  TTVDat* dat = Tatort();
  // With no end nothing follows the title, so the height with the band is exactly 26 plus the
  // title's line.
  dat->Stop = 0;
  grid_->MeasureCanvas().Font = grid_->FontTitel();
  const int titleLine = grid_->MeasureCanvas().TextHeight("Ä") + 4;
  // The band's two gradients meet here, one ending in black and the other starting from it, which
  // makes this column black when the band is drawn.
  const int bandSplit = grid_->TimeTextLeft() + 110;
  // At 200 pixels wide these are 20000 and 20200 square pixels, on either side of the limit.
  for (const int height : {100, 101}) {
    const bool band = height == 101;
    TCellContext measured = Context(&CellOf(dat), {0, 0, 200, height}, true);
    PaintTopViewCell(measured);
    if (band) EXPECT_EQ(measured.Height, 26 + titleLine);
    else EXPECT_GT(measured.Height, titleLine);  // the channel and date line instead

    TCellContext painted = Context(&CellOf(dat), {0, 0, 200, height}, false);
    PaintTopViewCell(painted);
    EXPECT_EQ(painted.Height, measured.Height);
    EXPECT_EQ(canvas().Pixel(bandSplit, 13), band ? clBlack : painted.CellGround) << height;
  }
}

// The favourites page and the top view's cards draw the attribute icons whole or, where the
// texts above left too little room in the cell, not at all.
TEST_F(StyleCellTest, TheIconRowIsDrawnWholeOrLeftOut) {
  struct Case {
    TPageStyle style;
    void (*paint)(TCellContext&);
  };
  const int row = 16 + grid_->FontSizeCorrection();
  for (const Case& k : {Case{psFavor, PaintStandardCell}, Case{psTopView, PaintTopViewCell}}) {
    grid_->SetPageStyle(k.style);
    TTVDat* dat = Tatort();
    dat->ShortDescription = "Ein Fall in Münster.";
    const auto paint = [&](int height, std::uint8_t attributes) {
      dat->Byte9 = attributes;
      TCellContext c = Context(&CellOf(dat), {0, 0, 260, height}, false);
      k.paint(c);
      return std::pair{c.Height, bitmap_.Image().copy(0, 0, 260, height)};
    };
    // Without icons the height ends where the icon row would begin; a cell of rowTop + row has
    // just enough room, one pixel less has not.
    const int rowTop = paint(400, 0).first;
    for (const int height : {rowTop + row, rowTop + row - 1}) {
      const bool whole = height == rowTop + row;
      // Both images have the same size and texts, so a difference can only be the icons.
      EXPECT_EQ(paint(height, AttrTwoChannel).second != paint(height, 0).second, whole)
          << int(k.style) << " " << height;
    }
  }
}

TEST_F(StyleCellTest, FastViewFadesTheRestOfARunningBroadcast) {
  grid_->SetPageStyle(psFastView);
  grid_->SetConditions(bcAllowSigning);  // running cells keep their colours
  TTVDat* dat = Tatort();
  SetLocalNow(dat->Start + 45 * Minute);  // half time
  TCell& cell = CellOf(dat);
  canvas().Font = grid_->FontTime();
  // The bar under the start time is as wide as the time text or the time column, whichever is
  // wider, and y lies 7 pixels below that text, inside the bar.
  const int left = 8, right = left + std::max(canvas().TextWidth("20:15"), grid_->TimeColumnWidth()), bottom = 4 + canvas().TextHeight("20:15");
  const int half = (right - left) / 2, y = bottom + 7;
  const auto paint = [&](bool measureOnly) {
    TCellContext c = Context(&cell, {0, 0, 500, 60}, measureOnly);
    PaintFastViewCell(c);
    EXPECT_EQ(c.Height, 3);
    std::vector<TColor> row;
    for (int x = left; x < right; ++x) row.push_back(canvas().Pixel(x, y));
    return row;
  };
  const std::vector<TColor> waiting = paint(false);
  cell.IsRunning = true;
  const std::vector<TColor> running = paint(false);
  EXPECT_EQ(running[0], clBlack);
  EXPECT_EQ(running[half], clBlack);  // the part to come is outlined apart
  // The loops leave out columns 0, half and the last one, which belong to the outlines. The
  // elapsed part keeps the colours of the waiting bar; the part to come must differ in each
  // column.
  for (int i = 1; i < half; ++i) EXPECT_EQ(running[i], waiting[i]) << i;
  for (int i = half + 1; i < right - left - 1; ++i) EXPECT_NE(running[i], waiting[i]) << i;
  paint(true);
}

TEST_F(StyleCellTest, SearchCardChannelNamesUpTo17Characters) {
  EXPECT_EQ(SearchCardChannelName("Siebzehn Zeichen!"), "Siebzehn Zeichen!");
  // A longer name keeps 16 characters and gets three dots. Cut at 16 bytes, the next name would
  // lose its last n, since ü takes two bytes in UTF-8.
  EXPECT_EQ(SearchCardChannelName("Achtzehn Zeichen!!"), "Achtzehn Zeichen...");
  EXPECT_EQ(SearchCardChannelName("Fünfzehn Zeichen Ä"), "Fünfzehn Zeichen...");  // characters, not bytes
}

TEST_F(StyleCellTest, SearchCardScalesLogoAndRatingWithTheFontCorrection) {
  grid_->SetPageStyle(psSearch);
  TTVDat* dat = Tatort();
  dat->Ratings = 3 << 18;
  TRect ratingRect;
  grid_->OnDrawRating = [&](TCanvas&, TRect& rect, double, const TTVDat&, TColor, TColor, bool, bool) {
    ratingRect = rect;
    return 10;
  };
  struct Case {
    int correction, logoAdvance, width, shift;
  };
  // From correction 0 to 28 the logo's advance grows by 8, while the rating's width and shift
  // double. The rating's left edge thus moves from column + 2 to column - 13.
  for (const Case& k : {Case{0, 33, 45, 15}, Case{28, 41, 90, 30}}) {
    grid_->SetFontSizeCorrection(k.correction);
    TCellContext c = Context(&CellOf(dat), {0, 0, 600, 90}, false);
    PaintSearchCell(c);
    EXPECT_EQ(c.Height, 3);
    canvas().Font = grid_->FontDescription();
    const int column = 12 + canvas().TextWidth("07:10 am tmpab");
    EXPECT_EQ(ratingRect.Top, 10 + k.logoAdvance) << k.correction;
    EXPECT_EQ(RectWidth(ratingRect), k.width) << k.correction;
    EXPECT_EQ(ratingRect.Left, column - k.shift + 17) << k.correction;
  }
}

TEST_F(StyleCellTest, SearchDescriptionStopsShortOfThePicture) {
  grid_->SetPageStyle(psSearch);
  TTVDat* dat = Tatort();
  dat->ShortDescription = "Kommissarin Lindholm ermittelt in einem alten Fall.";
  const TRect rect{0, 0, 600, 90};
  TCellContext plain = Context(&CellOf(dat), rect, false);
  PaintSearchCell(plain);
  EXPECT_EQ(plain.TextRect.Right, rect.Right - 1 - 90);

  dat->Picture = MakePicture(160, 90);
  TCellContext pictured = Context(&CellOf(dat), rect, false);
  PaintSearchCell(pictured);
  // The picture's right edge is fixed at 600 - 1 - 15 = 584, so its width decides how far the text
  // may reach.
  EXPECT_EQ(pictured.PictureRect.Left, rect.Right - 1 - 15 - pictured.PictureSize.X);
  EXPECT_EQ(pictured.TextRect.Right, pictured.PictureRect.Left - 10);
}

TEST_F(StyleCellTest, EveryPageStyleGetsItsPainter) {
  TCellDrawer drawer(*grid_);
  InstallCellPainters(drawer);
  TTVDat* dat = Tatort();
  dat->ShortDescription = "Krimi";
  const TRect rect{0, 0, 400, 200};
  const std::pair<TPageStyle, TCellPainter> painters[] = {
      {psSummary, PaintStandardCell}, {psDetail, PaintStandardCell}, {psFavor, PaintStandardCell},
      {psSingle, PaintStandardCell},  {psTopView, PaintTopViewCell}, {psFastView, PaintFastViewCell},
      {psSearch, PaintSearchCell}};
  for (const auto& [style, painter] : painters) {
    grid_->SetPageStyle(style);
    TCell& cell = CellOf(dat);
    TCellContext direct = Context(&cell, rect, true);
    painter(direct);
    // Both sides only measure, with the same cell and rect, so the heights can be compared
    // directly.
    EXPECT_EQ(drawer.DrawCell(grid_->MeasureCanvas(), &cell, rect, 0, true), direct.Height) << int(style);
  }
}

}  // namespace
}  // namespace qv::test
