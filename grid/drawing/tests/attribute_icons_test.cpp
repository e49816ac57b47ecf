#include "grid/drawing/attribute_icons.h"
#include "grid/drawing/ear_symbol.h"
#include "grid/drawing/tests/grid_fixture.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/text_measure.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

constexpr TColor Icon = 0x404040;
constexpr TColor Ground = 0xF0F0F0;

class AttributeIconsTest : public test::GridFixture {
protected:
  void SetUp() override {
    GridFixture::SetUp();
    Clear();
    labels().TextHDTV = "HD";
    labels().TextSzn = "16:9";
    labels().TextDolby = "DD";
    labels().TextUTitel = "UT";
    labels().TextLive = "Live";
    labels().TextSW = "SW";
  }
  void Clear() {
    canvas().Brush = {Ground, TBrushStyle::bsSolid};
    canvas().FillRect({0, 0, bitmap_.Width(), bitmap_.Height()});
  }
  TCanvas& canvas() { return bitmap_.Canvas(); }
  int CountPixels(const TRect& r, TColor color) {
    int count = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) count += canvas().Pixel(x, y) == color;
    return count;
  }

  ScopedFixedFontMetrics fixed_;
  TBitmap bitmap_{400, 40, 24};
  TTVDat dat_;
  TTVBrowser& labels() { return *grid_; }
};

TEST_F(AttributeIconsTest, AllEightIconsInTableOrderAndNoneForAnEmptyByte) {
  dat_.Byte9 = 0;
  DrawAttributeIcons(canvas(), {0, 4, 400, 28}, &dat_, labels(), Icon, Ground);
  EXPECT_EQ(CountPixels({0, 0, 400, 40}, Icon), 0);

  dat_.Byte9 = 255;
  DrawAttributeIcons(canvas(), {0, 4, 400, 28}, &dat_, labels(), Icon, Ground);
  SaveSnapshot(bitmap_.Image(), "grid_attribute_icons");
  // Row 24 high: text icons pad 2 with 20-pixel letters 10 wide, circle icons pad 3, the gap
  // is 8. Left edges: HD 0 (24 wide), 16:9 32 (44), DD 84 (24), two-channel 116 (45), stereo
  // 169 (45), subtitles 222 (20 + 24 + 4), live 278 (44), black and white 330 (2 x 22).
  const int lefts[] = {0, 32, 84, 116, 169, 222, 278, 330};
  const int rights[] = {24, 76, 108, 161, 214, 270, 322, 374};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(canvas().Pixel(lefts[i], 16), Icon);
    EXPECT_EQ(canvas().Pixel(rights[i] - 1, 16), Icon);
    EXPECT_EQ(canvas().Pixel(rights[i], 16), Ground);
    if (i > 0) {
      EXPECT_EQ(canvas().Pixel(lefts[i] - 1, 16), Ground);
    }
  }
  // HD's label at (2, 6); the box of the two-channel icon holds two discs apart, the stereo
  // icon's discs overlap (no gap of ground colour in the middle of the row).
  EXPECT_EQ(canvas().Pixel(4, 10), Icon);
  EXPECT_EQ(canvas().Pixel(116 + 3 + 18 + 1, 16), Ground);
  EXPECT_EQ(canvas().Pixel(169 + 3 + 18 + 1, 16), Icon);
  // Black and white: left half filled, its "S" in the ground colour, the "W" in the icon colour.
  EXPECT_EQ(canvas().Pixel(332, 16), Icon);
  EXPECT_EQ(canvas().Pixel(352 - 1 - 11 + 5, 10), Ground);
  EXPECT_EQ(canvas().Pixel(352 + 1 + 5, 10), Icon);
  EXPECT_EQ(canvas().Pixel(370, 10), Ground);
}

TEST_F(AttributeIconsTest, TheSubtitleSquareHoldsTheEarAtSizeFourteen) {
  dat_.Byte9 = AttrSubtitles;
  DrawAttributeIcons(canvas(), {0, 0, 400, 24}, &dat_, labels(), Icon, Ground);
  TBitmap reference(24, 24, 24);
  reference.Canvas().Brush.Color = Icon;
  reference.Canvas().FillRect({0, 0, 24, 24});
  reference.Canvas().Pen.Color = Ground;
  DrawEarSymbol(reference.Canvas(), 5, 5, 14);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) ASSERT_EQ(canvas().Pixel(x, y), reference.Canvas().Pixel(x, y)) << x << "," << y;
  EXPECT_GT(CountPixels({0, 0, 24, 24}, Ground), 20);
}

TEST_F(AttributeIconsTest, LabelsThatDoNotFitTheirShape) {
  labels().TextSW = "S/W";
  labels().TextHDTV = "";
  dat_.Byte9 = AttrHDTV | AttrBlackWhite;
  DrawAttributeIcons(canvas(), {0, 0, 400, 20}, &dat_, labels(), Icon, Ground);
  EXPECT_EQ(labels().TextSW, "SW");
  // An empty label draws no bare outline and takes no room: the row is the black-and-white
  // icon's alone.
  TBitmap alone(400, 40, 24);
  alone.Canvas().Brush = {Ground, TBrushStyle::bsSolid};
  alone.Canvas().FillRect({0, 0, 400, 40});
  TTVDat blackWhite;
  blackWhite.Byte9 = AttrBlackWhite;
  DrawAttributeIcons(alone.Canvas(), {0, 0, 400, 20}, &blackWhite, labels(), Icon, Ground);
  EXPECT_EQ(bitmap_.Image(), alone.Image());
  EXPECT_EQ(canvas().Pixel(0, 10), Icon);
  // Without a broadcast only the label is repaired.
  labels().TextSW = "";
  DrawAttributeIcons(canvas(), {0, 0, 400, 20}, nullptr, labels(), Icon, Ground);
  EXPECT_EQ(labels().TextSW, "SW");
}

TEST_F(AttributeIconsTest, AVeryLowRowStopsTheFontAtOnePoint) {
  dat_.Byte9 = AttrLive;
  DrawAttributeIcons(canvas(), {0, 0, 400, 1}, &dat_, labels(), Icon, Ground);
  EXPECT_EQ(canvas().Font.Size(), 1);
}

TEST_F(AttributeIconsTest, TheEarPenIsTwoWideFromSizeThirteenOn) {
  canvas().Pen.Color = Icon;
  DrawEarSymbol(canvas(), 0, 0, 12);
  EXPECT_EQ(canvas().Pen.Width, 1);
  const int thin = CountPixels({0, 0, 20, 20}, Icon);
  Clear();
  DrawEarSymbol(canvas(), 0, 0, 13);
  EXPECT_EQ(canvas().Pen.Width, 1);
  const int thick = CountPixels({0, 0, 20, 20}, Icon);
  EXPECT_GT(thin, 10);
  EXPECT_GT(thick, thin * 3 / 2);
  // The lower stroke runs from (0, 80) to (55, 40) of 130 units.
  TBitmap big(140, 140, 24);
  big.Canvas().Pen.Color = Icon;
  DrawEarSymbol(big.Canvas(), 0, 0, 130);
  EXPECT_EQ(big.Canvas().Pixel(27, 60), Icon);
  EXPECT_EQ(big.Canvas().Pixel(27, 56), clWhite);
  SaveSnapshot(big.Image(), "grid_ear_symbol");
}

}  // namespace
}  // namespace qv
