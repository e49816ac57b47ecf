// Pictures of the cells of every page style on an evening of made-up programmes, drawn by the
// cell drawer with the painters installed, so that people can look at what each style shows.
#include "grid/painters/cell_painters.h"

#include "grid/drawing/attribute_icons.h"
#include "grid/painters/tests/feature_texts.h"
#include "grid/painters/tests/painter_fixture.h"
#include "platform/gui/gui_test_harness.h"

#include <algorithm>

namespace qv::test {
namespace {

using enum TPageStyle;

// A logo: a name in a colour on a plate of another.
std::unique_ptr<TExtPicture> MakeLogo(const std::string& name, TColor plate, TColor ink, int width, int height) {
  TBitmap bitmap(width, height, 24);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Brush = {plate, TBrushStyle::bsSolid};
  canvas.FillRect({0, 0, width, height});
  canvas.Font.Name = "Arial";
  // Two thirds of the plate's height in whole pixels: 20 for a plate of 30, 9 for one of 14.
  canvas.Font.Height = -(height * 2 / 3);
  canvas.Font.Style = fsBold;
  canvas.Font.Color = ink;
  canvas.Brush.Style = TBrushStyle::bsClear;
  canvas.TextOut((width - canvas.TextWidth(name)) / 2, (height - canvas.TextHeight(name)) / 2, name);
  auto picture = std::make_unique<TExtPicture>();
  // Goes through PNG because the picture is filled from encoded data, as in MakePicture.
  picture->LoadFromData(TPictureKind::Png, qv::EncodePng(bitmap.ToPixelBuffer()));
  return picture;
}

// Sets up the grid with logos, feature texts and rating handlers, fills an evening of broadcasts,
// and renders chosen ones through a real cell drawer. The tests pick broadcasts by their index in
// dats_ and read the cell heights of the last Render from heights_.
class PainterSnapshot : public PainterFixture {
protected:
  void SetUp() override {
    // Has to run first: it creates the grid and loads the German texts used below.
    PainterFixture::SetUp();
    const std::pair<std::int32_t, TColor> plates[] = {{1, 0x00904010}, {2, 0x00206020}, {3, 0x002020A0}};
    // FindChannel's result is used unchecked, so the base fixture's line-up must hold channels 1
    // to 3.
    for (const auto& [id, plate] : plates) channels_.FindChannel(id, 0)->Logo = MakeLogo(channels_.FindChannel(id, 0)->NameShort, plate, clWhite, 60, 30);
    // Whatever logo is asked for, the same small plate comes back, newly made on each call.
    dataSet_.OnGetChannelLogo = [this](const std::string&) { return MakeLogo("TIPP", clWhite, 0x000060C0, 30, 14); };
    TakeFeatureTexts(*grid_, german_);
    grid_->SetShowGenreBadges(true);
    grid_->SetDisplayOption(true);
    grid_->ShowPictures = true;
    user_.ShowSubtitleSymbol = true;
    // Stand-ins for the edition's rating painters: a row of small squares, a table of bars.
    grid_->OnDrawRating = [](TCanvas& canvas, TRect& rect, double, const TTVDat& dat, TColor color, TColor, bool,
                             bool measureOnly) {
      if (!measureOnly)
        for (int i = 0; i < dat.GetRating2(); ++i) {
          canvas.Brush = {color, TBrushStyle::bsSolid};
          canvas.FillRect({rect.Left + i * 7, rect.Top + 2, rect.Left + i * 7 + 5, rect.Top + 7});
        }
      // Returned when measuring as well, so both passes reserve the same room: the squares end at
      // 7, with 2 pixels below.
      return 9;
    };
    grid_->OnDrawCategoryRatings = [](TCanvas& canvas, TRect& rect, double, const TTVDat& dat, TColor color, TColor,
                                      bool, bool measureOnly) {
      // The rectangle is passed by reference: the single page's painter reads the new left edge to
      // end its text there and to see whether the table clears the picture. It passes a right edge
      // of Right - 10, so the table starts at Right - 110.
      rect.Left = rect.Right - 100;
      if (!measureOnly)
        for (int i = 1; i <= 5; ++i) {
          canvas.Brush = {color, TBrushStyle::bsSolid};
          // Each category takes three bits, the first at shift 15 and the fifth at shift 3. A
          // value of 5 gives a bar 75 wide, a value of 1 one of 15.
          canvas.FillRect({rect.Left, rect.Top + i * 10, rect.Left + 15 * static_cast<int>(dat.Ratings >> (3 * (6 - i)) & 7), rect.Top + i * 10 + 6});
        }
      return 60;
    };
    MakeEvening();
  }

  void MakeEvening() {
    struct Item {
      std::int32_t channel;
      double from, to;
      const char* title;
      int genre;
      const char* shortText;
    };
    // Times are hours of the day in decimals, so 20.25 is 20:15. The order matters: MakeEvening
    // and the tests address the broadcasts by index, such as 1 for the film with all its texts, so
    // a new row belongs at the end.
    const Item items[] = {
        {1, 20.0, 20.25, "Tagesschau", 562, "Nachrichten des Tages mit dem Wetter"},
        {1, 20.25, 21.75, "Tatort: Der letzte Zeuge", 110, "Kommissarin Lindholm ermittelt in einem alten Fall, der sie selbst betrifft."},
        {1, 21.75, 22.5, "Die Spur der Steine", 205, "Folge 12: Der Bruch"},
        {1, 22.5, 23.5, "Sportschau extra", 0, "Fußball, Handball und Leichtathletik"},
        {2, 20.0, 20.25, "Logo! Nachrichten", 562, "Nachrichten für Kinder"},
        {2, 20.25, 22.0, "Der Bergdoktor", 205, "Ein Notfall auf der Alm stellt Martin vor eine schwere Entscheidung."},
        {3, 19.5, 21.0, "Expedition Nordmeer", 0, "Eine Reise zu den Walen vor Norwegen"},
        {3, 21.0, 23.0, "Das Boot", 110, "Klassiker des deutschen Kinos"},
    };
    for (const Item& item : items) {
      TTVDat* dat = Add(item.channel, Day + item.from * Hour, Day + item.to * Hour, item.title);
      dat->GenreCode = item.genre;
      dat->ShortDescription = item.shortText;
      dats_.push_back(dat);
    }
    // One broadcast carries long text, actors, age advice, attributes, information line, ratings
    // and picture together, so that a single cell shows how these blocks stack.
    TTVDat& tatort = *dats_[1];
    tatort.LongDescription = "Ein Zeuge, der seit zwanzig Jahren schweigt, meldet sich bei der Polizei. "
                             "Lindholm muss sich fragen, wem sie noch trauen kann.";
    tatort.Actors = "Maria Furtwängler, Peter Lohmeyer, Anna Loos";
    tatort.Byte12 = 12;
    tatort.Byte9 = AttrHDTV | AttrDolby | AttrSubtitles;
    tatort.Byte17 = 1;
    tatort.Text6 = "Zweikanalton, Audiodeskription";
    // In groups of three bits this is 5 throughout, so the five bars come out equally long; the
    // value for dats_[5] below is 1 throughout.
    tatort.Ratings = 0x00B6DB6D;
    tatort.Picture = MakePicture(160, 90);
    dats_[2]->Picture = MakePicture(120, 90, {90, 90, 160, 255}, {40, 60, 90, 255});
    dats_[2]->Byte9 = AttrWideScreen | AttrStereo;
    dats_[5]->Byte9 = AttrLive | AttrBlackWhite;
    dats_[5]->Ratings = 0x00249249;
    dats_[7]->Picture = MakePicture(140, 80, {50, 50, 50, 255}, {20, 40, 80, 255});
  }

  TCell& ShownCell(TTVDat* dat) {
    TCell& cell = CellOf(dat);
    // Must stay the time that PainterFixture::SetUp gives the clock, since the painters work out
    // progress and "today" from that clock. The start counts as running and the stop does not: at
    // 20:30 the film from 20:15 to 21:45 runs, the news that ended at 20:15 does not.
    const TDateTime now = Day + 20.5 * Hour;
    cell.IsRunning = dat->Start <= now && dat->Stop > now;
    return cell;
  }

  // The cells of the broadcasts one under another (or side by side with columns), each as high as
  // the painter measures it with the layouts' gap of 8 (fixed when height is above 0), drawn by
  // a cell drawer.
  QImage Render(TPageStyle style, const std::vector<TTVDat*>& dats, int width, int height, int columns = 1) {
    // Works in two passes: the first makes a cell for each broadcast and fixes its rectangle, the
    // second draws them once the bitmap's size is known.
    grid_->SetPageStyle(style);
    TCellDrawer drawer(*grid_);
    InstallCellPainters(drawer);
    std::vector<TRect> rects;
    std::vector<int> tops(columns, 0);
    for (std::size_t i = 0; i < dats.size(); ++i) {
      // Broadcasts go to the columns in turn, each column keeping its own next top: with three
      // columns the fourth lands under the first.
      const int column = static_cast<int>(i) % columns;
      TCell& cell = ShownCell(dats[i]);
      const TRect measure{0, 0, width, 2000};
      // A fixed height skips measuring, which the fast view and search painters need because they
      // leave Height as it is. A measured cell is at least 40 high, so an 80 high one takes 88.
      const int h = height > 0 ? height : std::max(40, drawer.DrawCell(grid_->MeasureCanvas(), &cell, measure, 0, true) + 8);
      rects.push_back({column * width, tops[column], (column + 1) * width, tops[column] + h});
      tops[column] += h;
    }
    // At least one row, so that an empty list still gives a valid bitmap.
    TBitmap bitmap(columns * width, std::max(1, *std::max_element(tops.begin(), tops.end())), 24);
    for (std::size_t i = 0; i < dats.size(); ++i) {
      // cells_ keeps the cells of earlier Render calls in the same test, so this call's are the
      // last ones: with four from before and one now, the index is 4.
      TCell& cell = *cells_[cells_.size() - dats.size() + i];
      drawer.DrawCell(bitmap.Canvas(), &cell, rects[i], 0, false);
    }
    bitmap.Canvas().Release();
    heights_.clear();
    for (const TRect& r : rects) heights_.push_back(r.Bottom - r.Top);
    // A deep copy, because the bitmap ends with this function.
    return bitmap.Image().copy();
  }
  std::vector<TTVDat*> Channel(std::int32_t id) const {
    std::vector<TTVDat*> result;
    for (TTVDat* dat : dats_)
      if (dat->ChannelId == id) result.push_back(dat);
    return result;
  }

  std::vector<TTVDat*> dats_;
  std::vector<int> heights_;
};

TEST_F(PainterSnapshot, StandardStyles) {
  struct Shot {
    const char* name;
    TPageStyle style;
    int width;
  };
  for (const Shot& shot : {Shot{"grid_cells_summary", psSummary, 230}, Shot{"grid_cells_detail", psDetail, 480},
                           Shot{"grid_cells_favor", psFavor, 230}}) {
    const QImage image = Render(shot.style, Channel(1), shot.width, 0);
    SaveSnapshot(image, shot.name);
    // The film with its picture and texts is the tallest cell in every style.
    EXPECT_EQ(std::max_element(heights_.begin(), heights_.end()) - heights_.begin(), 1) << shot.name;
    // Two pixels above the first cell's bottom lies within the gap of 8 added after measuring,
    // where only the background is painted.
    EXPECT_EQ(SamplePixel(image, shot.width - 10, heights_[0] - 2), Colors().GroundCell) << shot.name;
  }
  const QImage single = Render(psSingle, {dats_[1]}, 620, 0);
  SaveSnapshot(single, "grid_cells_single");
  // Only a lower bound, as the exact height depends on the fonts' measures.
  EXPECT_GT(single.height(), 200);
}

TEST_F(PainterSnapshot, TopViewFastViewAndSearch) {
  // Fixed heights from here on: three cards of 300 x 300 side by side give an image 900 wide.
  const QImage top = Render(psTopView, {dats_[1], dats_[5], dats_[7]}, 300, 300, 3);
  SaveSnapshot(top, "grid_cells_topview");
  // The header band is dark at its split.
  EXPECT_EQ(SamplePixel(top, grid_->TimeTextLeft() + 110, 13), clBlack);
  const QImage small = Render(psTopView, {dats_[2]}, 220, 90);
  SaveSnapshot(small, "grid_cells_topview_small");

  const QImage fast = Render(psFastView, {dats_[1], dats_[5], dats_[6]}, 640, 56);
  SaveSnapshot(fast, "grid_cells_fastview");
  // In a set whose page ground sets the cards off.
  dataSet_.ParseColorSet("ID=2;Name=Karten;GroundAll=$00D8D0C8;GroundCell=$00FFFFFF;");
  // The selection stays in the data set, so this follows the other styles' renders and precedes
  // the search one. The two grounds differ, which lets the corner pixel tell page from card.
  dataSet_.SelectColorSet(2);
  const QImage search = Render(psSearch, {dats_[0], dats_[1], dats_[2], dats_[5]}, 640, 86);
  SaveSnapshot(search, "grid_cells_search");
  // Rounded cards on the page ground.
  EXPECT_EQ(SamplePixel(search, 0, 0), Colors().GroundAll);
}

}  // namespace
}  // namespace qv::test
