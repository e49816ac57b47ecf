/*
 * Checks the standard cell painter by what it leaves behind: tests fill in a broadcast, build a
 * context for its cell, call PaintStandardCell and read back the height, the rectangles, the room
 * used or single pixels. Measuring tells which blocks a page style or size class shows, since a
 * shown block makes the cell taller. Painting settles questions of width, colour and the rating
 * hook.
 */
#include "grid/painters/standard_cell_painter.h"

#include "grid/painters/tests/painter_fixture.h"
#include "platform/gui/text_measure.h"

#include <functional>
#include <set>

namespace qv::test {
namespace {

using enum TPageStyle;

class StandardCellTest : public PainterFixture {
protected:
  // A bare broadcast: a title and a start, nothing else.
  TTVDat* Bare() {
    TTVDat* dat = Add(1, Day + 20 * Hour + 15 * Minute, 0, "Tatort");
    return dat;
  }
  // The rect is 1000 pixels tall to leave the blocks room to stack up, and the used height is the
  // whole answer.
  int Measure(TTVDat* dat, std::uint8_t sizeClass = 0, int width = 240) {
    TCellContext c = Context(&CellOf(dat), {0, 0, width, 1000}, true, sizeClass);
    PaintStandardCell(c);
    return c.Height;
  }
  TCellContext Paint(TTVDat* dat, const TRect& rect) {
    TCellContext c = Context(&CellOf(dat), rect, false);
    PaintStandardCell(c);
    return c;
  }

  ScopedFixedFontMetrics fixed_;
};

TEST_F(StandardCellTest, EachPageStyleShowsItsBlocks) {
  // Blocks are added one at a time to a fresh broadcast, so extra height can only come from the
  // field that add sets. An empty shownIn means the value must not show in any of the four styles,
  // as with the three ends that must give no duration line.
  struct Block {
    const char* name;
    std::function<void(TTVDat&)> add;
    std::set<TPageStyle> shownIn;
  };
  const Block blocks[] = {
      {"short description", [](TTVDat& d) { d.ShortDescription = "Krimi aus Münster"; }, {psSummary, psDetail, psFavor, psSingle}},
      {"long description", [](TTVDat& d) { d.LongDescription = "Ein Fall für zwei Ermittler."; }, {psSummary, psDetail, psSingle}},
      {"actors", [](TTVDat& d) { d.Actors = "Anna Beck, Carl Dorn"; }, {psSingle}},
      {"duration", [](TTVDat& d) { d.Stop = d.Start + 90 * Minute; }, {psDetail, psSingle}},
      {"an end in the far future", [](TTVDat& d) { d.Stop = 400000; }, {}},
      {"an end a day later", [](TTVDat& d) { d.Stop = d.Start + 1; }, {}},
      {"an end before the start", [](TTVDat& d) { d.Stop = d.Start - Hour; }, {}},
      {"age", [](TTVDat& d) { d.Byte12 = 12; }, {psDetail, psSingle}},
      {"information line", [](TTVDat& d) { d.Text6 = "Wiederholung vom Montag"; }, {psDetail, psSingle}},
      {"attribute icons", [](TTVDat& d) { d.Byte9 = 1; }, {psDetail, psFavor, psSingle}},
  };
  for (const TPageStyle style : {psSummary, psDetail, psFavor, psSingle}) {
    grid_->SetPageStyle(style);
    const int bare = Measure(Bare());
    for (const Block& block : blocks) {
      TTVDat* dat = Bare();
      block.add(*dat);
      EXPECT_EQ(Measure(dat) > bare, block.shownIn.contains(style)) << block.name << " in style " << int(style);
    }
    // The channel and date line is what size class 2 adds to size class 3.
    EXPECT_EQ(Measure(Bare(), 2) > Measure(Bare(), 3), style == psFavor || style == psSingle) << int(style);
  }
}

TEST_F(StandardCellTest, SizeClassesCutTheStackShort) {
  grid_->SetPageStyle(psSingle);
  const auto full = [this](bool descriptions) {
    TTVDat* dat = Bare();
    dat->Stop = dat->Start + Hour;
    dat->Byte12 = 16;
    dat->Byte9 = 3;
    if (descriptions) {
      dat->ShortDescription = "Krimi";
      dat->LongDescription = "Ein Fall.";
      dat->Actors = "Anna Beck";
    }
    return dat;
  };
  grid_->MeasureCanvas().Font = grid_->FontTitel();
  // 3 pixels above, the title's line and 4 below: a 16 pixel line makes 23, the whole height in
  // size class 3.
  const int titleLine = 3 + grid_->MeasureCanvas().TextHeight("Ä") + 4;
  EXPECT_EQ(Measure(full(true), 3), titleLine);
  grid_->MeasureCanvas().Font = grid_->FontDescription();
  EXPECT_EQ(Measure(full(true), 2), titleLine + grid_->MeasureCanvas().TextHeight("Ä") + 8);
  // Size class 1 leaves out the descriptions but keeps the closing lines and icons.
  EXPECT_EQ(Measure(full(true), 1), Measure(full(false), 0));
  // Shows that the texts do take room in size class 0; without this the equality above would prove
  // little.
  EXPECT_GT(Measure(full(true), 0), Measure(full(true), 1));
}

TEST_F(StandardCellTest, TitleCutAndTheRoomTakenByAnEmptyCode) {
  grid_->SetPageStyle(psDetail);
  canvas().Font = grid_->FontTitel();
  const int titleWidth = canvas().TextWidth("Tatort");
  // Just wide enough for the title beside the first line's 2 pixels of margin.
  const TRect rect{0, 0, grid_->TimeTextLeft() + 6 + titleWidth + 2, 80};
  TCellContext fitting = Paint(Bare(), rect);
  EXPECT_EQ(fitting.RightUsed, 2);
  EXPECT_FALSE(fitting.Cell->TitleCut);

  // Turning the code on raises the used room from 2 to 12 pixels, so the same rect is now 10
  // pixels too narrow for the title.
  grid_->ShowSVnumbers = true;
  TCellContext coded = Paint(Bare(), rect);
  EXPECT_EQ(coded.RightUsed, 12);  // an empty code still takes 4 + 6 pixels
  EXPECT_TRUE(coded.Cell->TitleCut);

  TTVDat* withCode = Bare();
  withCode->SvCode = "A12";
  canvas().Font = grid_->FontDescription();
  EXPECT_EQ(Paint(withCode, rect).RightUsed, 12 + canvas().TextWidth("A12"));
}

TEST_F(StandardCellTest, EmptyTileIsGroundAndTimeStrip) {
  // With no cell there is no title line, and the height stays at the 3 pixels of top margin.
  TCellContext c = Context(nullptr, {0, 0, 200, 80}, false);
  PaintStandardCell(c);
  EXPECT_EQ(c.Height, 3);
  EXPECT_EQ(canvas().Pixel(150, 40), Colors().GroundCell);
  EXPECT_EQ(canvas().Pixel(0, 40), c.StripColorA);
}

TEST_F(StandardCellTest, SingleRatingsGiveWayToThePicture) {
  grid_->SetPageStyle(psSingle);
  const auto single = [this] {
    TTVDat* dat = Bare();
    dat->Picture = MakePicture(120, 90);
    dat->Ratings = 0x00FFFFFF;
    dat->ShortDescription = "Kurz.";
    return dat;
  };
  std::vector<bool> calls;
  int tableLeft = 0;
  // Notes whether each call was for measuring, puts the table's left edge where the test wants it
  // and claims 30 pixels of height. The painter learns from the measuring call whether the table
  // would run into the picture.
  grid_->OnDrawCategoryRatings = [&](TCanvas&, TRect& rect, double, const TTVDat&, TColor, TColor, bool, bool measure) {
    calls.push_back(measure);
    rect.Left = tableLeft;
    return 30;
  };
  const TRect rect{0, 0, 400, 300};
  // With a text column at 60 and no font correction this is 60 + 8 + 120 + 5 = 193, so the table
  // is drawn from 194 but not from 173.
  const int pictureRight = grid_->TimeTextLeft() + 8 + 120 + grid_->FontSizeCorrection() + 5;

  tableLeft = pictureRight + 1;
  TCellContext beside = Paint(single(), rect);
  EXPECT_EQ(calls, (std::vector<bool>{true, false}));
  EXPECT_EQ(beside.PictureRect.Right, pictureRight);
  EXPECT_EQ(beside.TextRect.Right, tableLeft);

  calls.clear();
  tableLeft = pictureRight - 20;
  TCellContext overlapping = Paint(single(), rect);
  EXPECT_EQ(calls, std::vector<bool>{true});  // measured only, never drawn
  // The texts stay clear of the table's place even though it was not drawn.
  EXPECT_EQ(overlapping.TextRect.Right, tableLeft);

  // Without ratings a short description beside the picture: what follows starts under it.
  TTVDat* unrated = single();
  unrated->Ratings = 0;
  TCellContext besidePicture = Paint(unrated, rect);
  EXPECT_EQ(besidePicture.TextRect.Right, rect.Right - 8);
  EXPECT_EQ(besidePicture.Height, besidePicture.PictureRect.Bottom - rect.Top + 4);
}

TEST_F(StandardCellTest, ChannelAndDateLineByDay) {
  TTVDat dat;
  const TChannel* eins = channels_.FindChannel(1, 0);
  const TTVBrowser::TGetTextEvent texts = grid_->OnGetText;
  // Noon, so days are told apart by the calendar and not by 24 hours: the start 16 hours earlier
  // is already yesterday, and the one 18 hours later is tomorrow and gets a date.
  const TDateTime now = Day + 12 * Hour;
  dat.Start = Day + 20 * Hour;
  EXPECT_EQ(ChannelAndDateLine(eins, dat, now, texts), "Eins  (heute)");
  EXPECT_EQ(ChannelAndDateLine(nullptr, dat, now, texts), "(heute)");
  dat.Start = Day - 4 * Hour;
  EXPECT_EQ(ChannelAndDateLine(eins, dat, now, texts), "Eins  (gestern)");
  dat.Start = Day + 30 * Hour;
  EXPECT_EQ(ChannelAndDateLine(eins, dat, now, texts), "Eins  (10.12.2025)");
}

}  // namespace
}  // namespace qv::test
