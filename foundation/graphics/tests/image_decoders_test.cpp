/*
 * Feeds small image files, built in memory, to the PNG, JPEG, GIF, BMP and icon decoders and
 * compares the pixels and result codes. Refused input must leave the output buffer as it was. The
 * later tests cover files whose headers claim far more pixels than their data can hold, and the
 * difference between damaged, too large and unsupported.
 */
#include "foundation/graphics/image_decoders.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include "foundation/graphics/tests/test_images.h"

namespace qv {
namespace {

using test::TBytes;

TEST(ImageDecoders, PngKeepsPixelsAndTellsWhetherItHasAlpha) {
  for (const int bits : {24, 32}) {
    TPixelBuffer source = test::PositionPicture(5, 3);
    // The alpha is written before the depth is set: the 32-bit pass keeps the 7, while a switch to
    // 24 bits would reset it to 255.
    if (bits == 32) source.At(1, 2).a = 7;
    source.SetBitsPerPixel(bits);
    TPixelBuffer decoded;
    ASSERT_EQ(DecodePng(test::EncodePng(source), decoded), TDecodeResult::Decoded);
    EXPECT_EQ(decoded, source) << bits;
  }
}

TEST(ImageDecoders, JpegDecodesToOpaqueTwentyFourBits) {
  TPixelBuffer decoded;
  ASSERT_EQ(DecodeJpeg(test::EncodeJpeg(16, 8, {40, 120, 200, 255}), decoded), TDecodeResult::Decoded);
  ASSERT_EQ(decoded.Width(), 16);
  ASSERT_EQ(decoded.Height(), 8);
  EXPECT_EQ(decoded.BitsPerPixel(), 24);
  const TBGRA p = decoded.At(7, 5);
  // JPEG is lossy even at top quality, so the colours get a tolerance, but alpha must be exactly
  // 255.
  EXPECT_NEAR(p.b, 40, 3);
  EXPECT_NEAR(p.g, 120, 3);
  EXPECT_NEAR(p.r, 200, 3);
  EXPECT_EQ(p.a, 255);
}

TEST(ImageDecoders, GifFirstFrameWithTransparentIndexInEitherRowOrder) {
  // Ten rows give each of the four interlace passes something to store: rows 0 and 8, then 4, then
  // 2 and 6, then the odd ones. A decoder that ignored the order would put rows in the wrong
  // place.
  const std::vector<GifPixelType> indexes{0, 1, 2, 1, 2, 0, 2, 0, 1, 1, 1, 1, 0, 0, 0, 2, 2, 2, 1, 0};  // 2 x 10
  for (const bool interlaced : {false, true}) {
    TPixelBuffer decoded;
    const TBytes gif = test::EncodeGif(2, 10, indexes, {{0, 0, 0}, {255, 0, 0}, {0, 0, 255}, {9, 9, 9}}, true, interlaced);
    ASSERT_EQ(DecodeGif(gif, decoded), TDecodeResult::Decoded);
    ASSERT_EQ(decoded.Width(), 2);
    ASSERT_EQ(decoded.Height(), 10);
    for (int i = 0; i < 20; ++i) {
      // The transparent index must come out as all zeros, alpha included, and not as the opaque
      // black of its palette entry.
      const TBGRA expected = indexes[i] == 0 ? TBGRA{0, 0, 0, 0} : indexes[i] == 1 ? TBGRA{0, 0, 255, 255} : TBGRA{255, 0, 0, 255};
      EXPECT_EQ(decoded.At(i % 2, i / 2), expected) << "pixel " << i << (interlaced ? " interlaced" : "");
    }
  }
}

TEST(ImageDecoders, BmpRowOrdersAndColourDepths) {
  const TBGRA red{0, 0, 255, 255}, blue{255, 0, 0, 255};
  struct TCase {
    const char* what;
    TBytes file;
  } cases[] = {
      // 2 x 2, 24 bits, bottom row first: bottom row blue blue, top row red blue
      {"24 bits bottom-up", test::MakeBmp(test::MakeDib(2, 2, 24, 0, {}, {255, 0, 0, 255, 0, 0, 0, 0,  //
                                                                         0, 0, 255, 255, 0, 0, 0, 0}),
                                          0)},
      {"24 bits top-down", test::MakeBmp(test::MakeDib(2, -2, 24, 0, {}, {0, 0, 255, 255, 0, 0, 0, 0,  //
                                                                          255, 0, 0, 255, 0, 0, 0, 0}),
                                         0)},
      // 4 bits per pixel: index 1 red, index 0 blue; high nibble first
      {"4-bit palette", test::MakeBmp(test::MakeDib(2, 2, 4, 0, {blue, red}, {0x00, 0, 0, 0, 0x10, 0, 0, 0}), 8)},
  };
  // The cases describe one picture, red at the top left and blue elsewhere, so the same four
  // checks serve them all. A 24-bit row of two pixels takes 6 bytes and is padded to 8; the
  // palette case has 2 entries of 4 bytes, hence the 8 passed to MakeBmp.
  for (const TCase& c : cases) {
    TPixelBuffer decoded;
    ASSERT_EQ(DecodeBmp(c.file, decoded), TDecodeResult::Decoded) << c.what;
    EXPECT_EQ(decoded.BitsPerPixel(), 24) << c.what;
    EXPECT_EQ(decoded.At(0, 0), red) << c.what;
    EXPECT_EQ(decoded.At(1, 0), blue) << c.what;
    EXPECT_EQ(decoded.At(0, 1), blue) << c.what;
    EXPECT_EQ(decoded.At(1, 1), blue) << c.what;
  }
}

TEST(ImageDecoders, IconTakesLargestImageAndItsMask) {
  // 2 x 2 at 32 bits without alpha; the mask's first stored (bottom) row hides the left pixel.
  const TBytes pixels{1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0};
  // Mask rows are padded to 4 bytes and the top bit is the leftmost pixel, so 0x80 hides x = 0 of
  // the bottom row.
  const TBytes mask{0x80, 0, 0, 0, 0x00, 0, 0, 0};
  TBytes rows = pixels;
  rows.insert(rows.end(), mask.begin(), mask.end());
  // The header height is 4 for a picture 2 high, because an icon's bitmap counts the colour rows
  // and the mask rows together.
  const TBytes dibIcon = test::MakeDib(2, 4, 32, 0, {}, rows);
  const TBytes pngIcon = test::EncodePng(test::PositionPicture(1, 1));
  TPixelBuffer decoded;
  // The larger image is listed second, so taking simply the first entry would fail here.
  ASSERT_EQ(DecodeIco(test::MakeIco({{1, pngIcon}, {2, dibIcon}}), decoded), TDecodeResult::Decoded);
  ASSERT_EQ(decoded.Width(), 2);
  ASSERT_EQ(decoded.Height(), 2);
  // A masked pixel keeps its colour and gets alpha 0. The others become opaque although their
  // stored alpha is 0, since no pixel of this image carries alpha.
  EXPECT_EQ(decoded.At(0, 1), (TBGRA{1, 2, 3, 0}));
  EXPECT_EQ(decoded.At(1, 1), (TBGRA{4, 5, 6, 255}));
  EXPECT_EQ(decoded.At(0, 0), (TBGRA{7, 8, 9, 255}));
  ASSERT_EQ(DecodeIco(test::MakeIco({{1, pngIcon}}), decoded), TDecodeResult::Decoded);
  EXPECT_EQ(decoded, test::PositionPicture(1, 1));
}

TEST(ImageDecoders, BadDataIsRefusedWithoutTouchingTheOutput) {
  TBytes png = test::EncodePng(test::PositionPicture(4, 4));
  TBytes hugePng = png;
  // The width starts at byte 16, after the 8-byte signature and the chunk's 4-byte length and
  // 4-byte type.
  hugePng[16] = 0x7F;  // width 0x7F000004 in the header chunk
  TBytes truncatedPng(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
  // A 30000 x 30000 bitmap that brings four bytes of pixel data.
  const TBytes hugeBmp = test::MakeBmp(test::MakeDib(30000, 30000, 24, 0, {}, {1, 2, 3, 4}), 0);
  // Four rows of 12 bytes would need 48 bytes of pixels, and 4 are there.
  const TBytes shortBmp = test::MakeBmp(test::MakeDib(4, 4, 24, 0, {}, {1, 2, 3, 4}), 0);
  const TBytes ico = test::MakeIco({{16, TBytes{1, 2, 3}}});
  struct TCase {
    const char* what;
    // A function pointer carries no default arguments, so the loop has to pass the limit itself.
    TDecodeResult (*decode)(TImageBytes, TPixelBuffer&, const TPictureLimit&);
    TBytes data;
  } cases[] = {
      {"empty png", DecodePng, {}},        {"huge png", DecodePng, hugePng},
      {"truncated png", DecodePng, truncatedPng}, {"not a jpeg", DecodeJpeg, {0xFF, 0xD8, 0x00}},
      {"empty jpeg", DecodeJpeg, {}},      {"not a gif", DecodeGif, {'G', 'I', 'F', '8'}},
      {"empty gif", DecodeGif, {}},        {"empty bmp", DecodeBmp, {}},
      {"huge bmp", DecodeBmp, hugeBmp},     {"short bmp", DecodeBmp, shortBmp},
      {"bad icon image", DecodeIco, ico},   {"icon without images", DecodeIco, {0, 0, 1, 0, 0, 0}},
  };
  for (const TCase& c : cases) {
    // The recognisable fill shows up a decoder that resizes or clears the output before it has
    // finished checking.
    TPixelBuffer out(1, 1, 32, {9, 9, 9, 9});
    EXPECT_EQ(c.decode(c.data, out, AnyPicture), TDecodeResult::Damaged) << c.what;
    EXPECT_EQ(out, TPixelBuffer(1, 1, 32, {9, 9, 9, 9})) << c.what;
  }
}

TEST(ImageDecoders, AGifIsItsFirstFrameNotItsScreen) {
  const TBGRA red{0, 0, 255, 255};
  TPixelBuffer decoded;
  ASSERT_EQ(test::HugeScreenGif().size(), 35u);
  ASSERT_EQ(DecodeGif(test::HugeScreenGif(), decoded), TDecodeResult::Decoded);
  EXPECT_EQ(decoded, TPixelBuffer(1, 1, 32, red));
  ASSERT_EQ(DecodeGif(test::HugeScreenGif(200, 100), decoded), TDecodeResult::Decoded);
  EXPECT_EQ(decoded, TPixelBuffer(1, 1, 32, red)) << "placed on the screen, still only the frame";

  TBytes offScreen = test::HugeScreenGif();
  // Byte 21 is the high byte of the frame's left edge. 0x4000 equals the screen width, so the
  // frame starts just past the last column.
  offScreen[21] = 0x40;  // left 16384: beside the screen
  TBytes hugeFrame = test::HugeScreenGif();
  // High bytes of 0x0F over low bytes of 1 make 0x0F01 = 3841. Such a frame still fits the 16384 x
  // 4096 screen, so the shortage of data has to be what refuses it.
  hugeFrame[25] = hugeFrame[27] = 0x0F;  // 3841 x 3841 pixels from two bytes of data
  for (const TBytes& gif : {offScreen, hugeFrame}) {
    TPixelBuffer out(1, 1);
    EXPECT_EQ(DecodeGif(gif, out), TDecodeResult::Damaged);
    EXPECT_EQ(out, TPixelBuffer(1, 1));
  }
}

TEST(ImageDecoders, SizesAreCheckedAgainstTheDataThenTheLimit) {
  TPixelBuffer out(1, 1);
  EXPECT_EQ(DecodePng(test::PngClaiming(8192, 8192), out), TDecodeResult::Damaged);
  EXPECT_EQ(DecodePng(test::PngClaiming(8192, 8192), out, ListingPicture), TDecodeResult::Damaged)
      << "data that cannot hold the picture is damage, whatever the limit";
  // This file does hold its 5000 pixels, so it is valid and the limit alone decides: refused under
  // ListingPicture, decoded at the end without it.
  const TBytes wide = test::EncodePng(TPixelBuffer(5000, 1, 24));
  EXPECT_EQ(DecodePng(wide, out, ListingPicture), TDecodeResult::TooLarge);
  // In an icon's directory a side of 0 stands for 256. The limit must also reach the PNG inside,
  // whose real width is 5000.
  EXPECT_EQ(DecodeIco(test::MakeIco({{0, wide}}), out, ListingPicture), TDecodeResult::TooLarge);
  EXPECT_EQ(DecodeJpeg(test::EncodeJpeg(4097, 8, {1, 2, 3, 255}), out, ListingPicture), TDecodeResult::TooLarge);
  // A row of 4097 pixels takes 12291 bytes, padded to 12292, so the data is complete and the
  // answer cannot be Damaged.
  EXPECT_EQ(DecodeBmp(test::MakeBmp(test::MakeDib(4097, 1, 24, 0, {}, TBytes(12292)), 0), out, ListingPicture),
            TDecodeResult::TooLarge);
  EXPECT_EQ(out, TPixelBuffer(1, 1));
  ASSERT_EQ(DecodePng(wide, out), TDecodeResult::Decoded);
  EXPECT_EQ(out.Width(), 5000);
}

// Eight logos that claim a quarter of a gigabyte each, as one small channel file may hold them.
TEST(ImageDecoders, HostilePicturesNeverTakeTheMemoryTheyClaim) {
  // ru_maxrss is a high-water mark that does not fall again, so even a buffer freed before the
  // decoder returns would show in the difference.
  const auto peakKiB = [] {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
  };
  const long before = peakKiB();
  // The results stay alive together, so memory held by several of them would add up.
  std::vector<TPixelBuffer> kept(16);
  for (int i = 0; i < 8; ++i) {
    DecodeGif(test::HugeScreenGif(), kept[static_cast<std::size_t>(i)]);
    DecodePng(test::PngClaiming(8192, 8192), kept[static_cast<std::size_t>(8 + i)]);
  }
  // At 4 bytes a pixel one claimed picture is 256 MiB, so 64 MiB of growth is crossed as soon as a
  // single one is allocated and filled.
  EXPECT_LT(peakKiB() - before, 64 * 1024) << "KiB more at the peak";
}

TEST(ImageDecoders, RunLengthBitmapIsValidButNotDrawn) {
  TPixelBuffer out;
  // Compression 1 is 8-bit run-length coding. It must be told apart from damage, and the output
  // stays empty.
  EXPECT_EQ(DecodeBmp(test::MakeBmp(test::MakeDib(2, 2, 8, 1, {}, {0, 1}), 0), out), TDecodeResult::Unsupported);
  EXPECT_TRUE(out.Empty());
}

}  // namespace
}  // namespace qv
