// Every page style laid out on demo listings and drawn by its painter, with the header strip
// above, written to QV_SNAPSHOT_DIR for people to look at.
#include "foundation/support/tests/shipped_language.h"
#include "grid/daylines/top_bitmap.h"
#include "grid/layouts/grid_drawing.h"
#include "grid/layouts/tests/demo_listings.h"
#include "grid/painters/tests/feature_texts.h"
#include "grid/tiles/tile_layer.h"
#include "platform/core/clock.h"
#include "platform/gui/gui_test_harness.h"

#include <QPainter>

#include <cmath>
#include <optional>
#include <string>

namespace qv::test {
namespace {

// The main films of the evening are the user's favourites.
struct TEveningFilms : TRemarkQueries {
  TCastMark favorite;
  TCastMark* FindFavoriteOfCast(const TTVDat& cast) override {
    const double minutes = (cast.Start - std::floor(cast.Start)) * 1440;
    return std::abs(minutes - 20.25 * 60) < 1 ? &favorite : nullptr;
  }
  TCastMark* FindReminderOfCast(const TTVDat&) override { return nullptr; }
  TRecordMark* FindRecordOfCast(const TTVDat&) override { return nullptr; }
};

class PageSnapshot : public ::testing::Test {
protected:
  void SetUp() override {
    TestApplication();
    dataSet_.ParseColorSet(BuiltInColorSetLine);
    LoadShippedGerman(german_);
  }

  // The grid of a style, drawn with its header strip above it, scrolled to the evening or, with
  // `top`, to that position.
  QImage Render(TPageStyle style, bool synchronous, TDateTime from, TDateTime to, std::optional<int> top = {}) {
    TTVBrowser grid;
    SetUpGridDrawing(grid);
    grid.BeginUpdate();
    grid.SetDataSet(&dataSet_);
    grid.SetDataSources(&data_, &channels_, nullptr);
    grid.SetRemarkQueries(&films_);
    grid.SetDateRange(from, to);
    grid.SetPageStyle(style);
    grid.SetOrderSynchron(synchronous);
    grid.TextSearchRes = "Suchergebnisse";
    grid.TextFavToday = "Merkliste";
    grid.TextNow = "Jetzt im TV";
    grid.TextTops = "Tipps des Tages";
    TakeFeatureTexts(grid, german_);
    grid.EndUpdate();
    grid.resize(1000, 640);
    grid.show();
    grid.EnsureLayout();
    grid.StopSoftScroll();
    grid.VertScrollBar().SetPosition(top.value_or(grid.EdgeTops()[TTVBrowser::EdgeEvening]));
    const QImage content = RenderWidget(grid);
    // A tile too large for a bitmap has only its error picture, cut to its head.
    errorTiles_ = 0;
    if (auto* tiles = dynamic_cast<TTileLayer*>(grid.TileLayer()))
      for (const auto& tile : tiles->Cache().Tiles())
        if (tile->Rendered && tile->Bitmap && tile->Bitmap->Width() < RectWidth(tile->Bounds)) {
          ++errorTiles_;
          EXPECT_EQ(tile->Bitmap->Canvas().Pixel(2, 4), clRed);
        }
    TBitmap header;
    DrawTopBmp(grid, header);
    visible_ = grid.VisibleCount();
    rangeV_ = grid.VertScrollBar().Range();
    rendered_ = grid.GetRenderedTileCount();
    grid.SetRemarkQueries(nullptr);
    QImage picture(content.width(), content.height() + HeaderHeight, QImage::Format_RGB32);
    picture.fill(Qt::white);  // where the strip, as wide as the screen, ends
    QPainter painter(&picture);
    painter.drawImage(0, 0, header.Image(), 0, 0, content.width(), HeaderHeight);
    painter.drawImage(0, HeaderHeight, content);
    return picture;
  }

  ScopedClockOverride clock_{
      {[] { return DateTimeToUnixMilliseconds(DemoFirstDay + 20.25 / 24); }, [] { return std::int64_t{0}; }}};
  TChSetup channels_;
  TVD data_;
  TTVBrowserDataSet dataSet_;
  TEveningFilms films_;
  TLangEntry german_;
  int visible_ = 0, rendered_ = 0, errorTiles_ = 0, rangeV_ = 0;
};

// Every page style, by the name its pictures carry.
struct TShot {
  const char* name;
  TPageStyle style;
  bool synchronous;
};
const TShot Shots[] = {{"summary", TPageStyle::psSummary, false}, {"summary_timescale", TPageStyle::psSummary, true},
                       {"detail", TPageStyle::psDetail, false},   {"favor", TPageStyle::psFavor, false},
                       {"search", TPageStyle::psSearch, false},   {"fastview", TPageStyle::psFastView, false},
                       {"topview", TPageStyle::psTopView, false}};

TEST_F(PageSnapshot, EveryPageStyleOnDemoListings) {
  LoadDemoListings(channels_, data_);
  const TDateTime day = DemoFirstDay;
  for (const TShot& shot : Shots) {
    const QImage picture = Render(shot.style, shot.synchronous, day, day + 2);
    SaveSnapshot(picture, std::string("grid_page_") + shot.name);
    EXPECT_GT(visible_, 0) << shot.name;
    EXPECT_GT(rendered_, 0) << shot.name;
  }
}

// Odd but well-formed listings: a 220 KB description under a title of 2000 characters, a
// broadcast of three days, one that stops in 9999, broadcasts of no length and inside another,
// and channels that show one broadcast a day. Every style draws them, at the top and in the
// evening, with every tile drawn (none too large for a bitmap) and a scroll range of the order
// of the two days shown.
TEST_F(PageSnapshot, EveryPageStyleOnUnusualListings) {
  LoadDemoListings(channels_, data_,
                   {.Channels = 120, .Days = 2, .FirstDay = DemoFirstDay, .Seed = 1, .Unusual = true});
  const TDateTime day = DemoFirstDay;
  for (const TShot& shot : Shots) {
    SCOPED_TRACE(shot.name);
    const std::string name = std::string("grid_unusual_") + shot.name;
    SaveSnapshot(Render(shot.style, shot.synchronous, day, day + 2, 0), name + "_top");
    EXPECT_GT(visible_, 0);
    EXPECT_EQ(errorTiles_, 0);
    SaveSnapshot(Render(shot.style, shot.synchronous, day, day + 2), name + "_evening");
    EXPECT_GT(rendered_, 0);
    EXPECT_EQ(errorTiles_, 0);
    EXPECT_LT(rangeV_, 200000);
  }
}

}  // namespace
}  // namespace qv::test
