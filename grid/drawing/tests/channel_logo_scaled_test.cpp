/*
 * Draws logos onto a grey bitmap and reads the pixels back to see where they landed. SetLogo loads
 * encoded bytes into a channel, and DrawnBox draws that channel and returns the bounds of whatever
 * differs from the ground. One test covers the size limits, the other a GIF's transparent pixels.
 */
#include "grid/drawing/channel_logo_scaled.h"

#include "foundation/graphics/tests/test_images.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/gui_test_harness.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

constexpr TColor Ground = 0x00C0C0C0;

// The box the logo covered on a ground of its own colour: the pixels that are not ground.
TRect DrawnBox(const TChannel& channel, int maxWidth, int maxHeight) {
  TBitmap bitmap(200, 100, 24);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Brush = {Ground, TBrushStyle::bsSolid};
  canvas.FillRect({0, 0, 200, 100});
  DrawChannelLogoScaled(canvas, channel, 10, 5, maxWidth, maxHeight, 1.2);
  // Starts inside out, so an untouched bitmap returns exactly these values. Right and Bottom are
  // exclusive, hence the + 1 below.
  TRect box{200, 100, 0, 0};
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x)
      if (canvas.Pixel(x, y) != Ground)
        box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1), std::max(box.Bottom, y + 1)};
  return box;
}

void SetLogo(TChannel& channel, TPictureKind kind, std::vector<std::uint8_t> bytes) {
  channel.Logo = std::make_unique<TExtPicture>();
  // A failure here leaves only SetLogo; the calling test runs on.
  ASSERT_TRUE(channel.Logo->LoadFromData(kind, std::move(bytes)));
}

TEST(ChannelLogoScaled, ShrinksWideLogosAndKeepsThoseThatFit) {
  TestApplication();
  TChannel channel;
  EXPECT_EQ(DrawnBox(channel, 46, 27), (TRect{200, 100, 0, 0}));  // no logo, nothing drawn
  const TPixelBuffer blue(100, 50, 24, {200, 0, 0, 255});
  SetLogo(channel, TPictureKind::Png, qv::EncodePng(blue));
  // 46 / 2.4 is 19.17, cut to 19, so the bottom is 5 + 19 = 24.
  EXPECT_EQ(DrawnBox(channel, 46, 27), (TRect{10, 5, 56, 24}));  // 46 x 19: 46 / (2 x 1.2)
  // A width equal to its limit is not shrunk, so the height check still sees all 50 rows.
  EXPECT_EQ(DrawnBox(channel, 100, 10), (TRect{10, 5, 34, 15}));  // 10 high, 10 x 2.4 wide
  EXPECT_EQ(DrawnBox(channel, 0, 0), (TRect{10, 5, 110, 55}));   // no bounds
  SetLogo(channel, TPictureKind::Png, qv::EncodePng(TPixelBuffer(40, 20, 24, {200, 0, 0, 255})));
  EXPECT_EQ(DrawnBox(channel, 46, 27), (TRect{10, 5, 50, 25}));
}

TEST(ChannelLogoScaled, GifTransparencyLeavesTheGround) {
  TestApplication();
  TChannel channel;
  // Left half transparent, right half red.
  std::vector<GifPixelType> indexes(8 * 4);
  // i % 8 is the column: 0 to 3 get index 0, 4 to 7 get index 1.
  for (int i = 0; i < 32; ++i) indexes[i] = i % 8 < 4 ? 0 : 1;
  SetLogo(channel, TPictureKind::Gif, test::EncodeGif(8, 4, indexes, {{0, 0, 0}, {255, 0, 0}}, true, false));
  TBitmap bitmap(40, 20, 24);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Brush = {Ground, TBrushStyle::bsSolid};
  canvas.FillRect({0, 0, 40, 20});
  DrawChannelLogoScaled(canvas, channel, 10, 5, 0, 0, 1.2);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_NE(canvas.Pixel(x, y), 0x800080) << x << ", " << y;  // the key never shows
  EXPECT_EQ(canvas.Pixel(11, 6), Ground);
  // TColor holds red in its low byte.
  EXPECT_EQ(canvas.Pixel(16, 6), 0x0000FF);
  // The four transparent columns count as ground, so the box starts at 10 + 4.
  EXPECT_EQ(DrawnBox(channel, 0, 0).Left, 14);
}

}  // namespace
}  // namespace qv
