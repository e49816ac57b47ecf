/*
 * Checks colour packing, drawing, clipping and blending on surfaces of a few pixels, small enough
 * to state every expected pixel. Shapes are compared as rows of text made by Picture, so a failure
 * prints the drawing itself. The last test looks at a TScreen64 through its QImage, to show that
 * both share the same pixels.
 */
#include "shell/gravi/bitmap64.h"
#include "shell/gravi/screen64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

TEST(TBitmap64, PacksFifteenBitsAndBack) {
  struct TCase {
    std::uint8_t r, g, b;
    std::uint32_t native;
    TBitmap64::TRGB back;
  };
  // Each channel keeps its upper five bits, so 7 becomes 0 and 255 comes back as 248. In the last
  // case 0x88, 0x44, 0x22 shrink to 17, 8, 4, and 17 << 10 | 8 << 5 | 4 is 0x4504.
  for (const TCase& c : std::vector<TCase>{{0, 0, 0, 0x0000, {0, 0, 0}},
                                           {255, 255, 255, 0x7FFF, {248, 248, 248}},
                                           {255, 0, 0, 0x7C00, {248, 0, 0}},
                                           {0, 255, 0, 0x03E0, {0, 248, 0}},
                                           {0, 0, 255, 0x001F, {0, 0, 248}},
                                           {7, 15, 8, 0x0021, {0, 8, 8}},
                                           {0x88, 0x44, 0x22, 0x4504, {0x88, 0x40, 0x20}}}) {
    SCOPED_TRACE(c.native);
    EXPECT_EQ(TBitmap64::RGBToNative(c.r, c.g, c.b), c.native);
    EXPECT_EQ(TBitmap64::NativeToRGB(c.native), c.back);
  }
}

TEST(TBitmap64, ColourToNativeFollowsTheDepth) {
  const TColor orange = 0x2080F0;  // red F0, green 80, blue 20
  struct TCase {
    int depth;
    std::uint32_t native;
  };
  // A TColor has red in its low byte, the native forms have it on top. At 16 bits green has six
  // bits: 0x80 >> 2 is 32, and 32 << 5 gives the 0x0400 in 0xF404.
  for (const TCase& c : std::vector<TCase>{{15, 0x7A04}, {16, 0xF404}, {24, 0xF08020}, {32, 0xF08020}}) {
    TBitmap64 bitmap(2, c.depth, 2);
    EXPECT_EQ(bitmap.ColorToNative(orange), c.native) << c.depth;
    // Rounding up matters for depth 15, which takes two bytes.
    EXPECT_EQ(bitmap.BytesPerPixel(), (c.depth + 7) / 8);
    // The last pixel is used so that a wrong line length or pixel size would show.
    bitmap.SetPixel(1, 1, c.native);
    EXPECT_EQ(bitmap.GetPixel(1, 1), c.native);
    // Pixels are stored little-endian, line after line.
    EXPECT_EQ(bitmap.ScanLine(1)[bitmap.BytesPerPixel()], c.native & 0xFF);
  }
}

// Rows of a 6 x 4 surface as text: '#' drawn, '.' not.
std::vector<std::string> Picture(const TBitmap64& bitmap) {
  std::vector<std::string> rows;
  for (int y = 0; y < bitmap.Height(); ++y) {
    std::string row;
    for (int x = 0; x < bitmap.Width(); ++x) row += bitmap.GetPixel(x, y) ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

TEST(TBitmap64, LinesAndRectanglesKeepTheirEndsAndClip) {
  TBitmap64 bitmap(6, 15, 4);
  // The arguments are x1, y, colour, x2, so columns 0 to 2 are drawn.
  bitmap.HLine(-2, 0, 1, 3);  // x2 itself stays blank
  bitmap.VLine(5, 1, 1, 9);   // both ends drawn, clipped below
  bitmap.FillRect(1, 2, 1, 3, 2);
  EXPECT_EQ(Picture(bitmap), (std::vector<std::string>{"###...", ".....#", ".##..#", ".##..#"}));
  // Reading outside the surface gives 0 and touches no memory.
  EXPECT_EQ(bitmap.GetPixel(-1, 0), 0u);
  bitmap.SetPixel(6, 0, 1);  // outside: ignored

  TBitmap64 line(6, 15, 4);
  // One pixel per column with the row rounded to the nearest: column 1 lies at 0.6 and goes to row
  // 1, column 2 at 1.2 stays there.
  line.Line(0, 0, 1, 3, 5);
  EXPECT_EQ(Picture(line), (std::vector<std::string>{"#.....", ".##...", "...##.", ".....#"}));

  // Lines from far outside draw only what is inside, and quickly.
  TBitmap64 far(6, 15, 4);
  // The ends are 2000000000 apart, which still fits an int, but doubling that would overflow.
  // Walking pixel by pixel would take billions of steps.
  far.Line(-1000000000, 2, 1, 2, 1000000000);
  far.Line(3, -1000000000, 1, -5, 3);  // wholly above
  // Only the end point (0, 0) lies inside, so clipping must not lose an end on the very edge.
  far.Line(-7, -7, 1, 0, 0);
  EXPECT_EQ(Picture(far), (std::vector<std::string>{"#.....", "......", "######", "......"}));
}

TEST(TBitmap64, SwapsRedAndBlue) {
  struct TCase {
    int depth;
    std::uint32_t before, after;
  };
  // Green has to come through unchanged at each depth. At 15 bits red 31 and blue 3 change places,
  // so 3 << 10 gives the 0x0C00; at 16 bits red starts one bit higher.
  for (const TCase& c : std::vector<TCase>{{15, 0x7C00 | 0x0120 | 0x0003, 0x0C00 | 0x0120 | 0x001F},
                                           {16, 0xF800 | 0x07E0 | 0x0001, 0x0800 | 0x07E0 | 0x001F},
                                           {32, 0x123456, 0x563412}}) {
    TBitmap64 bitmap(1, c.depth, 1);
    bitmap.SetPixel(0, 0, c.before);
    bitmap.SwapRedBlue();
    EXPECT_EQ(bitmap.GetPixel(0, 0), c.after) << c.depth;
  }
}

TEST(TBitmap64, BlendAddsScaledChannelsAndSaturates) {
  TBitmap64 target(3, 15, 1), source(2, 15, 1);
  target.SetPixel(1, 0, TBitmap64::RGBToNative(200, 8, 0));  // 25, 1, 0
  target.SetPixel(2, 0, 0x1234);                             // under a transparent pixel: kept
  source.SetPixel(0, 0, TBitmap64::RGBToNative(248, 80, 160));  // 31, 10, 20
  source.SetPixel(1, 0, 0x7FFF);
  // Adding white would saturate all channels, so finding 0x1234 unchanged proves the pixel was
  // skipped.
  source.TransparentColour = 0x7FFF;
  source.Transparent = true;
  target.BlendBitmap(1, 0, 0.5f, 1.0f, 2.0f, source);
  // Red 25 + 31 * 64 >> 7 = 40 saturates at 31; green 1 + 10; blue 0 + 40 saturates.
  EXPECT_EQ(target.GetPixel(1, 0), 31u << 10 | 11u << 5 | 31u);
  EXPECT_EQ(target.GetPixel(2, 0), 0x1234u);

  // The same sums in eight bits: F0 + 80 saturates at FF, 10 + 40 is 50, and blue adds half of 20
  // to 10.
  TBitmap64 deep(1, 32, 1), deepSource(1, 32, 1);
  deep.SetPixel(0, 0, 0xF01010);
  deepSource.SetPixel(0, 0, 0x804020);
  deep.BlendBitmap(0, 0, 1.0f, 1.0f, 0.5f, deepSource);
  EXPECT_EQ(deep.GetPixel(0, 0), 0xFF5020u);
}

TEST(TBitmap64, BlendRefusesOtherDepths) {
  struct TCase {
    int target, source;
  };
  // Equal depths are not enough: 24 with 24 is refused as well.
  for (const TCase& c : std::vector<TCase>{{15, 32}, {32, 16}, {24, 24}}) {
    TBitmap64 target(1, c.target, 1), source(1, c.source, 1);
    try {
      target.BlendBitmap(0, 0, 1, 1, 1, source);
      // Reached only if nothing was thrown. ADD_FAILURE records the failure and lets the loop go
      // on to the next pair.
      ADD_FAILURE() << c.target << " from " << c.source;
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "Sorry, can't ....");
    }
  }
}

TEST(TBitmap64, FillCircleIsRoundAndClipped) {
  TBitmap64 bitmap(7, 15, 7);
  // Radius 2 around column 3 reaches columns 1 to 5, with the corners cut off.
  bitmap.FillCircle(3, 3, 1, 2);
  EXPECT_EQ(Picture(bitmap), (std::vector<std::string>{".......", "..###..", ".#####.", ".#####.", ".#####.",
                                                       "..###..", "......."}));
  bitmap.FillCircle(0, 0, 1, 30);  // far larger than the surface: no harm
  // The far corner is about 8.5 pixels from the centre, well within the radius of 30.
  EXPECT_EQ(bitmap.GetPixel(6, 6), 1u);
}

TEST(TScreen64, KeepsItsPixelsInTheImage) {
  TScreen64 screen(4, 15, 3);
  EXPECT_EQ(screen.Image().format(), QImage::Format_RGB555);
  screen.Clear(0x7C00);
  // QImage widens five full bits to 255, whereas NativeToRGB gives 248.
  EXPECT_EQ(screen.Image().pixel(3, 2), qRgb(255, 0, 0));
  screen.SetSize(5, 2);
  EXPECT_EQ(screen.Image().size(), QSize(5, 2));
  // Writing the last pixel after the resize shows that the bitmap draws into the new image with
  // its new line length.
  screen.SetPixel(4, 1, 0x001F);
  EXPECT_EQ(screen.Image().pixel(4, 1), qRgb(0, 0, 255));
  screen.SetDepth(32);
  EXPECT_EQ(screen.Image().format(), QImage::Format_RGB32);
  try {
    // TBitmap64 itself accepts depth 24; the refusal belongs to TScreen64.
    TScreen64 odd(1, 24, 1);
    ADD_FAILURE();
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "Unsupported pixel format!");
  }
}

}  // namespace
}  // namespace qv
