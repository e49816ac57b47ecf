/*
 * Tests the colour page of the options window with the shipped colour sets: which channels its
 * preview draws, how a chosen scheme reaches other grids, and where its controls sit. The fixture
 * fills one TTVBrowserDataSet per test, and Make builds a fresh page on it, so a test sets up the
 * channel groups first and then calls Make. The page and a second grid share that data set, which
 * is how a choice made on the page shows up in a grid the page knows nothing about.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "foundation/listings/tvd.h"
#include "foundation/support/language.h"
#include "grid/browser/tv_browser.h"
#include "grid/colors/color_set_loading.h"
#include "options/appearance/fra_colo.h"
#include "options/parts/tests/option_page_fixture.h"
#include "ui/controls/custom_shape.h"
#include "ui/controls/enh_combo_box.h"

namespace qv {
namespace {

class ColourPageTest : public OptionPageTest {
protected:
  ColourPageTest() {
    std::vector<std::string> noBrandPack;
    LoadColorSetDefinitions(dataSet_, noBrandPack, QV_SHIPPED_DATA_DIR,
                            [this](std::int32_t Id) { return language_.GetText(Id); });
    dataSet_.SelectColorSet(1);
  }
  ~ColourPageTest() override {
    // The page goes before its host. The host is its Qt parent and would delete it as well,
    // leaving page_ to free it a second time.
    page_.reset();
    host_.reset();
  }

  // The page as the options window shows it, on the fixture's channels as they are now.
  TfraColo& Make() {
    // A test may call Make several times; the old page has to go before the assignment to host_
    // deletes the old host.
    page_.reset();
    host_ = std::make_unique<QWidget>();
    host_->resize(461, 363);
    page_ = std::make_unique<TfraColo>(host_.get(), &dataSet_, &channels_, &settings_);
    page_->resize(461, 363);
    TranslateComponents(language_, page_.get());
    page_->LanguageApplied("");
    page_->ApplySkin();
    page_->LayoutControls();
    host_->show();
    return *page_;
  }

  static std::set<std::int32_t> PreviewChannels(const TfraColo& Page) {
    std::set<std::int32_t> ids;
    for (const TTVDat* dat : Page.PreviewData().Records) ids.insert(dat->ChannelId);
    return ids;
  }

  // Declared before the page, which keeps a pointer to it, so it is destroyed after the page.
  TTVBrowserDataSet dataSet_;
  std::unique_ptr<QWidget> host_;
  std::unique_ptr<TfraColo> page_;
};

// Four samples on each of the first three grouped channels, every group counted once; fewer
// grouped channels give fewer columns.
TEST_F(ColourPageTest, ThePreviewShowsUpToThreeGroupedChannels) {
  // In the first case Sport gives 4, then Alle adds 2 and 5: its 4 is already counted and 6 would
  // be a fourth channel. That makes 3 columns and 4 * 3 = 12 records. In the second case 3 stands
  // in both groups but counts once.
  const struct {
    std::vector<std::string> groups;
    int current;
    std::set<std::int32_t> shown;
    const char* picture;
  } cases[] = {
      {{"group=[Sport]=4;", "group=[Alle]=2;4;5;6;"}, 0, {4, 2, 5}, "options_colour_page"},
      {{"group=[Zwei]=3;", "group=[Auch]=3;6;"}, 1, {3, 6}, "options_colour_page_two_channels"},
      {{}, -1, {}, nullptr},
  };
  for (const auto& c : cases) {
    channels_.LoadGroups(c.groups);
    channels_.SelectGroup(c.current);
    TfraColo& page = Make();
    EXPECT_EQ(PreviewChannels(page), c.shown);
    EXPECT_EQ(page.PreviewData().GetCount(), 4 * static_cast<int>(c.shown.size()));
    // Small cells, so that every column is in sight.
    page.trkCellScale->setValue(50);
    page.Browser->EnsureLayout();
    EXPECT_EQ(page.Browser->VisibleCount(), page.PreviewData().GetCount());
    // Cells of one channel share their left edge, so the number of distinct edges is the number of
    // columns.
    std::set<int> columnsInSight;
    for (const auto& cell : page.Browser->Cells())
      if (cell->Score > 0 && cell->Bounds.Left < page.Browser->width()) columnsInSight.insert(cell->Bounds.Left);
    EXPECT_EQ(columnsInSight.size(), c.shown.size());
    if (c.picture) SaveSnapshot(RenderWidget(*host_), c.picture);
  }
  // The program's own set-up is left as it was.
  EXPECT_EQ(channels_.GetCurrentGroupIndex(), -1);
}

TEST_F(ColourPageTest, ASchemeChosenIsActiveInEveryGridAtOnce) {
  TfraColo& page = Make();
  ASSERT_GE(page.boxColorStyle->count(), 3);
  EXPECT_EQ(page.boxColorStyle->itemText(1).toStdString(), language_.GetText(FirstColorSetNameText + 1));
  TTVBrowser otherGrid;
  otherGrid.SetDataSet(&dataSet_);

  page.SelectColorSet(2);
  // Colour set ids start at 1 and list positions at 0, so set 2 is entry 1 and entry 2 is set 3.
  EXPECT_EQ(page.boxColorStyle->currentIndex(), 1);
  EXPECT_EQ(page.GetColorSetId(), 2);
  page.boxColorStyle->setCurrentIndex(2);
  page.boxColorStyleChange();
  EXPECT_EQ(page.GetColorSetId(), 3);
  EXPECT_EQ(dataSet_.GetActiveColorSetId(), 3);
  EXPECT_EQ(otherGrid.Color(), dataSet_.ActiveColorSet()->GroundAll);
  EXPECT_EQ(page.Browser->Color(), otherGrid.Color());

  // An id with no colour set behind it leaves the list without a selection.
  page.SelectColorSet(250);
  EXPECT_EQ(page.boxColorStyle->currentIndex(), -1);
}

TEST_F(ColourPageTest, TheBarsFollowTheWiderLabelAndTheScaleSitsUnderThem) {
  TfraColo& page = Make();
  // QRect::right() is the last pixel inside, x + width - 1, so adding 11 leaves a gap of 10
  // pixels.
  const int x = std::max(page.labRowSize->geometry().right(), page.labFontSize->geometry().right()) + 11;
  EXPECT_EQ(page.Shape1->x(), x);
  EXPECT_EQ(page.Shape2->geometry().right() + 1, page.width() - 19);
  EXPECT_EQ(page.trkCellScale->x(), x + 1);
  EXPECT_EQ(page.trkBwsFontSize->geometry().right() + 1, page.width() - 21);
  EXPECT_EQ(page.boxColorStyle->x(), page.labschem->geometry().right() + 12);
  EXPECT_EQ(page.Label25->x(), x);
  EXPECT_EQ(page.Label28->geometry().right() + 1, x + page.trkCellScale->width());
  EXPECT_EQ(page.Label25->text().toStdString(), "50 %");

  page.trkBwsFontSize->setValue(4);
  EXPECT_EQ(page.Browser->FontSizeCorrection(), 4);
  page.trkCellScale->setValue(150);
  EXPECT_EQ(page.Browser->CellScale(), 150);
}

}  // namespace
}  // namespace qv
