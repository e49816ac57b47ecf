#include <cstdio>

#include "grid/daylines/top_bitmap.h"

#include "foundation/graphics/tests/test_images.h"
#include "grid/drawing/channel_logo_scaled.h"
#include "grid/drawing/tests/grid_fixture.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/picture_bitmap.h"
#include "platform/gui/screens.h"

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

}  // namespace
}  // namespace qv::test
