/*
 * Pins the channel arithmetic of the bitmap effects on pictures one row high, including the
 * rounding down, and the size calculation for fitting an image into a box. The expected values are
 * exact, so a change of rounding in an effect shows up here.
 */
#include "foundation/graphics/bitmap_effects.h"

#include "foundation/graphics/color_math.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// Pixels given with three values get the default alpha of 255.
TPixelBuffer Row(std::initializer_list<TBGRA> pixels) {
  TPixelBuffer picture(static_cast<int>(pixels.size()), 1, 32);
  int x = 0;
  for (const TBGRA& p : pixels) picture.At(x++, 0) = p;
  return picture;
}

TEST(BitmapEffects, TintAndDesaturateMoveChannelsByPercent) {
  TPixelBuffer picture = Row({{100, 0, 200, 7}});
  // Each channel moves 30 percent of its way to 255, rounded down: 100 + 46, 0 + 76, 200 + 16. The
  // alpha of 7 is lost because the result is a 24-bit picture.
  TintBitmap(picture, clWhite, 30);
  EXPECT_EQ(picture.BitsPerPixel(), 24);
  EXPECT_EQ(picture.At(0, 0), (TBGRA{146, 76, 216, 255}));
  TintBitmap(picture, clBtnFace, 100);
  EXPECT_EQ(picture.At(0, 0), (TBGRA{200, 208, 212, 255}));

  // Grey is the plain mean of the channels, not a weighted one: (30 + 60 + 91) / 3 gives 60 and
  // 255 / 3 gives 85.
  TPixelBuffer grey = Row({{30, 60, 91}, {0, 0, 255}});
  DesaturateBitmap(grey, 100);
  EXPECT_EQ(grey.At(0, 0), (TBGRA{60, 60, 60, 255}));
  EXPECT_EQ(grey.At(1, 0), (TBGRA{85, 85, 85, 255}));
  DesaturateBitmap(grey, 0);
  EXPECT_EQ(grey.At(1, 0), (TBGRA{85, 85, 85, 255}));
}

TEST(BitmapEffects, ColorizeTakesHueAndScalesLightness) {
  TPixelBuffer picture = Row({{128, 128, 128}, {255, 255, 255}, {0, 0, 0}});
  // The colour has lightness 50, which leaves the lightness of the source as it is: mid grey
  // becomes pure blue, while white and black stay.
  ColorizeBitmap(picture, HLSToColor(240, 50, 100));
  EXPECT_EQ(picture.At(0, 0), (TBGRA{255, 0, 0, 255}));
  EXPECT_EQ(picture.At(1, 0), (TBGRA{255, 255, 255, 255}));
  EXPECT_EQ(picture.At(2, 0), (TBGRA{0, 0, 0, 255}));

  TPixelBuffer bright = Row({{255, 255, 255}});
  ColorizeBitmap(bright, HLSToColor(0, 75, 100));  // lightness 150: channels kept within a byte
  EXPECT_EQ(bright.At(0, 0), (TBGRA{255, 255, 255, 255}));
}

TEST(BitmapEffects, BlurSmearsRowsToTheRight) {
  TPixelBuffer picture = Row({{0, 0, 0}, {200, 100, 50}, {0, 0, 0}});
  // Even a strength of 0 turns the picture into a 24-bit one, and the comparison includes the
  // depth, so the copy is switched too.
  const TPixelBuffer original = [&] {
    TPixelBuffer copy = picture;
    copy.SetBitsPerPixel(24);
    return copy;
  }();
  BlurBitmapHorizontal(picture, 0);
  EXPECT_EQ(picture, original);
  BlurBitmapHorizontal(picture, 50);
  EXPECT_EQ(picture.At(0, 0), (TBGRA{0, 0, 0, 255}));
  EXPECT_EQ(picture.At(1, 0), (TBGRA{100, 50, 25, 255}));
  // This pixel was black, so its value is half of the blurred neighbour: 100, 50, 25 become 50,
  // 25, 12.
  EXPECT_EQ(picture.At(2, 0), (TBGRA{50, 25, 12, 255}));
  TPixelBuffer empty;
  BlurBitmapHorizontal(empty, 50);
  EXPECT_TRUE(empty.Empty());
}

TEST(BitmapEffects, FitImageSize) {
  struct Case {
    int w, h, maxW, maxH;
    bool grow;
    TPoint size;
  };
  // A limit of 0 means no limit on that side. 3x7 grown to width 200 gives height 7 * 200 / 3 =
  // 466, rounded down. A height limit alone shrinks, 7x300 to 4x200, but does not enlarge 7x3. A
  // side of 0 or below gives an empty size.
  for (const Case& c : {Case{400, 300, 200, 200, false, {200, 150}}, Case{100, 50, 200, 200, false, {100, 50}},
                        Case{100, 50, 200, 200, true, {200, 100}}, Case{300, 400, 200, 200, false, {150, 200}},
                        Case{3, 7, 200, 0, true, {200, 466}}, Case{7, 3, 0, 200, true, {7, 3}}, Case{7, 300, 0, 200, false, {4, 200}},
                        Case{640, 480, 0, 0, true, {640, 480}}, Case{0, 50, 200, 200, true, {0, 0}},
                        Case{50, -1, 200, 200, true, {0, 0}}}) {
    EXPECT_EQ(FitImageSize(c.w, c.h, c.maxW, c.maxH, c.grow), c.size) << c.w << "x" << c.h;
  }
}

}  // namespace
}  // namespace qv
