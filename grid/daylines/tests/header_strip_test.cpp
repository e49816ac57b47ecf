#include <cstdio>

#include "grid/daylines/top_bitmap.h"

#include "foundation/graphics/tests/test_images.h"
#include "foundation/graphics/color_math.h"
#include "foundation/settings/user.h"
#include "grid/drawing/channel_logo_scaled.h"
#include "grid/drawing/tests/grid_fixture.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/picture_bitmap.h"
#include "platform/gui/screens.h"
#include "platform/gui/text_measure.h"

namespace qv::test {
namespace {

// The bounds of the pixels that differ from the ground.
TRect PaintedArea(TBitmap& bitmap, TColor ground) {
  TRect area{bitmap.Width(), bitmap.Height(), 0, 0};
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x)
      if (bitmap.Canvas().Pixel(x, y) != ground)
        area = {std::min(area.Left, x), std::min(area.Top, y), std::max(area.Right, x + 1), std::max(area.Bottom, y + 1)};
  return area;
}

std::unique_ptr<TExtPicture> Picture(TPictureKind kind, const TBytes& bytes) {
  auto picture = std::make_unique<TExtPicture>();
  EXPECT_TRUE(picture->LoadFromData(kind, bytes));
  return picture;
}

TEST(ChannelLogoScaled, AWideLogoShrinksToTheBoxWithItsWidthStretchedAndASmallOneKeepsItsSize) {
  TestApplication();
  struct Case {
    int width, height;
    TRect drawn;
  };
  for (const Case& c : {Case{100, 50, {10, 3, 56, 22}}, Case{40, 20, {10, 3, 50, 23}}}) {
    TChannel channel;
    channel.Logo = Picture(TPictureKind::Png, test::EncodePng(TPixelBuffer(c.width, c.height, 32, {0, 0, 200, 255})));
    TBitmap target(120, 40, 24);
    DrawChannelLogoScaled(target.Canvas(), channel, 10, 3, 46, 27, 1.2);
    EXPECT_EQ(PaintedArea(target, clWhite), c.drawn) << c.width << " x " << c.height;
  }
}

TEST(ChannelLogoScaled, AGifLetsTheGroundShowThroughItsTransparentPixels) {
  TestApplication();
  // Left half transparent (index 0), right half green.
  std::vector<GifPixelType> indexes;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) indexes.push_back(x < 10 ? 0 : 1);
  TChannel channel;
  channel.Logo = Picture(TPictureKind::Gif, EncodeGif(20, 10, indexes, {{0, 0, 0}, {0, 200, 0}}, true, false));
  TBitmap target(60, 30, 24);
  target.Canvas().Brush = {0x00C08040, TBrushStyle::bsSolid};
  target.Canvas().FillRect({0, 0, 60, 30});
  DrawChannelLogoScaled(target.Canvas(), channel, 5, 5, 46, 27, 1.2);
  int green = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) {
      const TColor pixel = target.Canvas().Pixel(x, y);
      ASSERT_NE(pixel, GifKeyColor) << x << ", " << y;
      green += pixel == 0x0000C800;
    }
  EXPECT_EQ(target.Canvas().Pixel(8, 8), 0x00C08040);
  EXPECT_EQ(target.Canvas().Pixel(20, 8), 0x0000C800);
  // Its ten rows are stretched onto the eleven of its bitmap, which has a row more.
  EXPECT_EQ(green, 10 * 11);
}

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
