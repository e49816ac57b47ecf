/*
 * Checks that pixels put into a TBitmap come back unchanged, through drawing, resizing, depth
 * changes, transparency, blending and scaling. A test usually paints small bitmaps through
 * Canvas(), draws one onto another and reads single pixels back through PixelOf, which goes by
 * Image() and not by the canvas. Expected colours are TColor values with blue in the high byte and
 * red in the low one. The last test sends a bitmap through a widget's paint event instead of a
 * bitmap's own canvas.
 */
#include "platform/gui/bitmap.h"

#include "foundation/base/address_sanitizer.h"

#include "platform/core/tests/present_bytes.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/qt_color.h"

#include <gtest/gtest.h>

#include <QPaintEvent>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <stdexcept>

namespace qv {
namespace {

constexpr TColor Key = clFuchsia;
// Its three channels differ, so mixing up red and blue in a conversion would show.
constexpr TColor Ink = 0x204060;

class BitmapTest : public ::testing::Test {
protected:
  void SetUp() override { TestApplication(); }
};

// A bitmap painted pixel by pixel by colour(x, y).
void Paint(TBitmap& bitmap, const std::function<TColor(int, int)>& colour) {
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) bitmap.Canvas().SetPixel(x, y, colour(x, y));
}

TColor PixelOf(const TBitmap& bitmap, int x, int y) { return FromQRgb(bitmap.Image().pixel(x, y)); }

TEST_F(BitmapTest, NewPixelsAreWhiteAndResizingKeepsTheRest) {
  TBitmap bitmap(3, 2, 24);
  EXPECT_EQ(PixelOf(bitmap, 2, 1), clWhite);
  bitmap.Canvas().SetPixel(1, 1, Ink);
  bitmap.Dormant();  // the picture stays; the canvas paints again on its next use
  bitmap.Canvas().SetPixel(0, 0, Ink);
  EXPECT_EQ(PixelOf(bitmap, 0, 0), Ink);
  // Growing from 3 x 2 to 5 x 4 keeps (1, 1), painted before Dormant, while (4, 3) is a new pixel
  // and starts white.
  bitmap.SetSize(5, 4);
  EXPECT_EQ(PixelOf(bitmap, 1, 1), Ink);
  EXPECT_EQ(PixelOf(bitmap, 4, 3), clWhite);
  EXPECT_EQ(bitmap.PixelFormat(), 24);
  EXPECT_THROW(TBitmap(TBitmap::MaxSide + 1, 1), std::length_error);
  // A bitmap may be wider than a pixel buffer: one column past the buffer's limit is still
  // accepted here.
  EXPECT_EQ(TBitmap(TPixelBuffer::MaxSide + 1, 1).Width(), TPixelBuffer::MaxSide + 1);
  EXPECT_THROW(TBitmap(1, 1, 16), std::invalid_argument);
}

#if !QV_ADDRESS_SANITIZER  // there every picture takes the general heap
// After a large picture, memory for the next ones is taken between events, before they need it.
TEST_F(BitmapTest, MemoryForTheNextLargePicturesIsTakenBetweenEvents) {
  constexpr std::size_t Ahead = std::size_t{2} << 20;
  TBitmap first(1024, 1024, 32);  // 4 MiB, on large pages of their own
  // One past the picture's last byte: 1024 x 1024 pixels of 4 bytes. The 2 MiB looked at begin
  // right there.
  const uchar* end = first.Image().constBits() + first.Image().sizeInBytes();
  EXPECT_TRUE(ProcessEventsUntil([&] { return test::PresentBytes(end, Ahead) == Ahead; }));
}
#endif

TEST_F(BitmapTest, PixelBufferRoundTripsInBothDepths) {
  for (int bits : {24, 32}) {
    TPixelBuffer pixels(3, 2, 32);
    pixels.At(0, 0) = {10, 20, 30, 40};
    pixels.At(2, 1) = {200, 100, 50, 0};
    // The buffer changes depth before it is assigned, so the comparison at the end is with its
    // converted pixels and not with the alpha values written above.
    pixels.SetBitsPerPixel(bits);
    TBitmap bitmap;
    bitmap.Assign(pixels);
    EXPECT_EQ(bitmap.PixelFormat(), bits);
    EXPECT_EQ(PixelOf(bitmap, 0, 0), 0x0A141E);  // blue 10, green 20, red 30
    EXPECT_EQ(bitmap.ToPixelBuffer(), pixels) << bits;
  }
}

TEST_F(BitmapTest, TwentyFourBitsMakesEveryPixelOpaque) {
  TPixelBuffer pixels(1, 1, 32, {1, 2, 3, 0});
  TBitmap bitmap;
  bitmap.Assign(pixels);
  bitmap.SetPixelFormat(24);
  // The alpha of 0 becomes 255, while blue, green and red stay 1, 2 and 3.
  EXPECT_EQ(bitmap.ToPixelBuffer().At(0, 0), (TBGRA{1, 2, 3, 255}));
}

TEST_F(BitmapTest, ColourKeyIsTheBottomLeftPixelUnlessFixed) {
  TBitmap glyph(3, 3);
  Paint(glyph, [](int x, int y) { return x == 1 && y == 1 ? Ink : Key; });
  glyph.Transparent = true;
  EXPECT_EQ(glyph.TransparentColor(), Key);

  // Drawn at (1, 1), the 3 x 3 glyph covers 1..3 both ways. Its Ink centre lands on (2, 2), and
  // its corners on (1, 1) and (3, 3) let the navy through.
  TBitmap target(5, 5);
  target.Canvas().Brush.Color = clNavy;
  target.Canvas().FillRect({0, 0, 5, 5});
  target.Canvas().Draw(1, 1, glyph);
  EXPECT_EQ(PixelOf(target, 2, 2), Ink);
  EXPECT_EQ(PixelOf(target, 1, 1), clNavy);
  EXPECT_EQ(PixelOf(target, 3, 3), clNavy);

  // With Ink as the fixed key the roles swap: the border is now drawn and the centre is skipped,
  // so (2, 2) still holds the Ink of the first Draw.
  glyph.SetTransparentColor(Ink);
  target.Canvas().Draw(1, 1, glyph);
  EXPECT_EQ(PixelOf(target, 1, 1), Key);
  EXPECT_EQ(PixelOf(target, 2, 2), Ink);  // left alone, not drawn over
  glyph.ResetTransparentColor();
  EXPECT_EQ(glyph.TransparentColor(), Key);
  glyph.Transparent = false;
  target.Canvas().Draw(2, 2, glyph);
  EXPECT_EQ(PixelOf(target, 3, 3), Ink);
}

TEST_F(BitmapTest, ConstantAlphaMixesEveryChannel) {
  struct Case {
    int alpha;
    TColor whiteOnBlack, blackOnWhite;
  };
  // At alpha 128 white over black gives 255 * 128 / 255 = 128, or 0x80, and black over white gives
  // 255 * 127 / 255 = 127, or 0x7F. Alpha 0 leaves the target and 255 replaces it.
  for (const Case c : {Case{0, clBlack, clWhite}, Case{128, 0x808080, 0x7F7F7F}, Case{255, clWhite, clBlack}}) {
    TBitmap source(2, 1), target(2, 1);
    Paint(source, [](int x, int) { return x == 0 ? clWhite : clBlack; });
    Paint(target, [](int x, int) { return x == 0 ? clBlack : clWhite; });
    target.Canvas().AlphaBlend({0, 0, 2, 1}, source, {0, 0, 2, 1}, static_cast<std::uint8_t>(c.alpha));
    EXPECT_EQ(PixelOf(target, 0, 0), c.whiteOnBlack) << c.alpha;
    EXPECT_EQ(PixelOf(target, 1, 0), c.blackOnWhite) << c.alpha;
  }
}

TEST_F(BitmapTest, StretchedCopyHalvesInBothModes) {
  // 2 x 2 blocks of one colour each, every block's top-left pixel a little darker.
  TBitmap source(100, 50);
  // Red grows by 5 a block across and green by 10 a block down. The highest values are 49 * 5 =
  // 245 and 24 * 10 = 240, so adding 4 for the lighter pixels never carries into the next channel.
  const auto block = [](int x, int y) { return static_cast<TColor>(((x / 2) * 5) | (((y / 2) * 10) << 8)); };
  Paint(source, [&](int x, int y) { return x % 2 == 0 && y % 2 == 0 ? block(x, y) : block(x, y) + 0x040404; });
  for (const auto mode : {TStretchMode::smColorOnColor, TStretchMode::smHalftone}) {
    TBitmap target(50, 25);
    target.Canvas().StretchMode = mode;
    target.Canvas().StretchDraw({0, 0, 50, 25}, source);
    for (const auto& [x, y] : {std::pair{0, 0}, {49, 24}, {17, 9}}) {
      const TColor got = PixelOf(target, x, y);
      if (mode == TStretchMode::smColorOnColor) {
        // Without averaging, the pixel taken from a block is one of its three lighter ones, not
        // the darker one at the top left.
        EXPECT_EQ(got, block(2 * x, 2 * y) + 0x040404);
      } else {
        // The mean of the offsets 0, 4, 4 and 4 is 3. Channels are compared one by one, since a
        // difference of 1 in green would be 256 in the whole value.
        const TColor average = block(2 * x, 2 * y) + 0x030303;  // one dark and three light pixels
        for (int shift : {0, 8, 16}) EXPECT_NEAR((got >> shift) & 0xFF, (average >> shift) & 0xFF, 1) << x << "," << y;
      }
    }
  }
}

TEST_F(BitmapTest, CopyRectTakesAnAreaAndClipsAtTheEdges) {
  TBitmap source(4, 4);
  Paint(source, [](int x, int y) { return x >= 2 && y >= 2 ? Ink : clWhite; });
  TBitmap target(3, 3);
  // Only (0, 0) of the destination lies inside the target, and it must take source (2, 2), which
  // is Ink. Starting the copy at source (1, 1) after clipping would give white.
  target.Canvas().CopyRect({-1, -1, 1, 1}, source, {1, 1, 3, 3});
  EXPECT_EQ(PixelOf(target, 0, 0), Ink);
  EXPECT_EQ(PixelOf(target, 1, 1), clWhite);
}

class PaintedWidget : public QWidget {
public:
  // Keeps a reference, so the bitmap must outlive the widget.
  explicit PaintedWidget(const TBitmap& glyph) : glyph_(glyph) { resize(6, 6); }

protected:
  void paintEvent(QPaintEvent*) override {
    TCanvas canvas(this);
    canvas.Brush.Color = clNavy;
    canvas.FillRect({0, 0, 6, 6});
    canvas.Draw(2, 2, glyph_);
  }

private:
  const TBitmap& glyph_;
};

TEST_F(BitmapTest, WidgetCanvasDrawsTransparentBitmaps) {
  TBitmap glyph(2, 2);
  // The bottom-left pixel (0, 1) is Key and becomes the colour key. Drawn at (2, 2), the Ink pixel
  // lands on (3, 2), and the navy shows at (2, 3).
  Paint(glyph, [](int x, int y) { return x == 1 && y == 0 ? Ink : Key; });
  glyph.Transparent = true;
  PaintedWidget widget(glyph);
  const QImage image = RenderWidget(widget);
  EXPECT_EQ(SamplePixel(image, 3, 2), Ink);
  EXPECT_EQ(SamplePixel(image, 2, 3), clNavy);
  EXPECT_EQ(SamplePixel(image, 5, 5), clNavy);
}

}  // namespace
}  // namespace qv
