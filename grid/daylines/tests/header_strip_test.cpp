#include "grid/daylines/top_bitmap.h"

#include "foundation/graphics/color_math.h"
#include "foundation/settings/user.h"
#include "grid/drawing/tests/grid_fixture.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/screens.h"
#include "platform/gui/text_measure.h"

namespace qv::test {
namespace {

class HeaderStripTest : public GridFixture {
protected:
  void SetUp() override {
    GridFixture::SetUp();
    screens_.monitors = {{{0, 0, 1280, 1024}, {0, 0, 1280, 1000}, true}};
  }
  TFakeScreens screens_;
  ScopedService<TScreens> screensInUse_{screens_};
};

TEST_F(HeaderStripTest, TheStripIsAtLeastTheScreenWideAndTwentyMore) {
  for (const auto& [range, width] : {std::pair{600, 1300}, {2000, 2020}, {70000, 65020}}) {
    grid_->SetScrollRanges(range, 100);
    TBitmap bitmap;
    DrawTopBmp(*grid_, bitmap);
    EXPECT_EQ(bitmap.Width(), width) << range;
    EXPECT_EQ(bitmap.Height(), HeaderHeight);
    EXPECT_EQ(bitmap.PixelFormat(), 24);
  }
}

TEST_F(HeaderStripTest, WithoutChannelSetUpTheHostsBitmapIsLeftAlone) {
  grid_->SetDataSources(&data_, nullptr, nullptr);
  TBitmap bitmap(10, 10, 32);
  DrawTopBmp(*grid_, bitmap);
  EXPECT_EQ(bitmap.Width(), 10);
  EXPECT_EQ(bitmap.PixelFormat(), 32);
  EXPECT_EQ(bitmap.Canvas().Pixel(5, 5), clWhite);
}

TEST_F(HeaderStripTest, TheSummaryHasAHeadPerChannelWithTheUsersNumberOverTheTimeStrip) {
  ScopedFixedFontMetrics fixed;
  TUser user;
  user.SetChannelNumber(2, "12");
  grid_->SetDataSources(&data_, &channels_, &user);
  const int e = grid_->CellExtent(), textLeft = grid_->TimeTextLeft();
  grid_->SetScrollRanges(3 * e, 100);
  TBitmap bitmap;
  DrawTopBmp(*grid_, bitmap);
  SaveSnapshot(bitmap.Image(), "grid_header_summary");
  const TColor txt = Colors().Txt;
  // Each channel's name, without logo 30 right of the text edge.
  for (int column = 0; column < 3; ++column) {
    EXPECT_EQ(bitmap.Canvas().Pixel(column * e + textLeft + 31, 6), txt) << column;
    EXPECT_NE(bitmap.Canvas().Pixel(column * e + textLeft + 28, 6), txt) << column;
  }
  // Channel 2's number, centred over its strip; channel 1 has none.
  EXPECT_EQ(bitmap.Canvas().Pixel(e + textLeft / 2 - 2, 8), txt);
  EXPECT_NE(bitmap.Canvas().Pixel(textLeft / 2 - 2, 8), txt);
  // Beyond the group the strip keeps its ground.
  EXPECT_EQ(bitmap.Canvas().Pixel(3 * e + 10, 20), BlendColors(Colors().GroundCell, clBlack, 15));
  grid_->SetDataSources(&data_, &channels_, nullptr);
}

// A host that shows part of the strip adds the heads as their columns come into sight; in any
// order the strip ends as DrawTopBmp draws it, also where a name too long for its column runs
// into the next one (that column's ground covers it) or past the group's last column.
TEST_F(HeaderStripTest, HeadsAddedColumnByColumnGiveTheWholeStrip) {
  const std::string longName = "Ein Sender mit einem Namen, der in keine Spalte passt, wie schmal die Schrift auch wird";
  TMemoryStream stream(ChannelFile({{1, 101, longName, 49, 18, "DE"}, {2, 102, "Zwei", 49, 18, "DE"},
                                          {3, 103, longName, 49, 18, "DE"}}));
  TChSetup channels;
  ASSERT_TRUE(channels.LoadFromStream(&stream));
  channels.LoadGroups({"group=[Alle]=1;2;3;"});
  channels.SelectGroup(0);
  TUser user;
  user.SetChannelNumber(2, "12");
  grid_->SetDataSources(&data_, &channels, &user);
  grid_->SetScrollRanges(3 * grid_->CellExtent(), 100);
  TBitmap whole;
  DrawTopBmp(*grid_, whole);
  TBitmap parts;
  DrawTopBmpGround(*grid_, parts);
  for (const auto& [first, last] : {std::pair{1, 2}, {2, 9}, {-1, 1}}) DrawTopBmpHeads(*grid_, parts, first, last);
  EXPECT_EQ(parts.Image(), whole.Image());
  grid_->SetDataSources(&data_, &channels_, nullptr);
}

TEST_F(HeaderStripTest, ListStylesShowTheirTitle) {
  ScopedFixedFontMetrics fixed;
  grid_->TextTops = "Tipps";
  grid_->TextSearchRes = "Suche";
  for (TPageStyle style : {TPageStyle::psTopView, TPageStyle::psSearch}) {
    grid_->SetPageStyle(style);
    TBitmap bitmap;
    DrawTopBmp(*grid_, bitmap);
    // The title from x 20 (the search title in the day-line font's own black); no channel head.
    EXPECT_EQ(bitmap.Canvas().Pixel(22, 12), Colors().Txt);
    EXPECT_NE(bitmap.Canvas().Pixel(18, 12), Colors().Txt);
  }
}

}  // namespace
}  // namespace qv::test
