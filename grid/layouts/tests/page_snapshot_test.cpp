// Every page style laid out on demo listings and drawn by its painter, with the header strip
// above, written to QV_SNAPSHOT_DIR for people to look at.
#include "foundation/support/tests/shipped_language.h"
#include "grid/daylines/top_bitmap.h"
#include "grid/layouts/grid_drawing.h"
#include "grid/layouts/tests/demo_listings.h"
#include "grid/painters/tests/feature_texts.h"
#include "platform/core/clock.h"
#include "platform/gui/gui_test_harness.h"

#include <QPainter>

#include <cmath>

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
    LoadDemoListings(channels_, data_);
    dataSet_.ParseColorSet(BuiltInColorSetLine);
    LoadShippedGerman(german_);
  }

  // The grid of a style, drawn with its header strip above it.
  QImage Render(TPageStyle style, bool synchronous, TDateTime from, TDateTime to) {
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
    grid.VertScrollBar().SetPosition(grid.EdgeTops()[TTVBrowser::EdgeEvening]);
    const QImage content = RenderWidget(grid);
    TBitmap header;
    DrawTopBmp(grid, header);
    visible_ = grid.VisibleCount();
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
  int visible_ = 0, rendered_ = 0;
};

TEST_F(PageSnapshot, EveryPageStyleOnDemoListings) {
  struct Shot {
    const char* name;
    TPageStyle style;
    bool synchronous;
  };
  const TDateTime day = DemoFirstDay;
  for (const Shot& shot : {Shot{"grid_page_summary", TPageStyle::psSummary, false},
                           Shot{"grid_page_summary_timescale", TPageStyle::psSummary, true},
                           Shot{"grid_page_detail", TPageStyle::psDetail, false},
                           Shot{"grid_page_favor", TPageStyle::psFavor, false},
                           Shot{"grid_page_search", TPageStyle::psSearch, false},
                           Shot{"grid_page_fastview", TPageStyle::psFastView, false},
                           Shot{"grid_page_topview", TPageStyle::psTopView, false}}) {
    const QImage picture = Render(shot.style, shot.synchronous, day, day + 2);
    SaveSnapshot(picture, shot.name);
    EXPECT_GT(visible_, 0) << shot.name;
    EXPECT_GT(rendered_, 0) << shot.name;
  }
}

}  // namespace
}  // namespace qv::test
