/*
 * Builds tiny BMP files in memory and loads them. Files of every accepted depth must end as the
 * same four 15-bit pixels, while a refused file must throw and leave the bitmap as it was.
 */
#include "shell/gravi/bitmap64.h"

#include <gtest/gtest.h>

#include <vector>

namespace qv {
namespace {

// Writes the low byte first, as BMP fields require: 54 in four bytes becomes 36 00 00 00 in hex.
void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A bottom-up BMP of 2 x 2 pixels given top row first, each pixel as its stored bytes.
std::vector<std::uint8_t> Bmp(int bits, const std::vector<std::vector<std::uint8_t>>& pixels) {
  std::vector<std::uint8_t> rows;
  // Rows are filled up to a multiple of four bytes: at 24 bits, two pixels take 6 bytes and 2 of
  // padding follow.
  for (int y = 1; y >= 0; --y) {
    const std::size_t begin = rows.size();
    for (int x = 0; x < 2; ++x) rows.insert(rows.end(), pixels[y * 2 + x].begin(), pixels[y * 2 + x].end());
    while ((rows.size() - begin) % 4 != 0) rows.push_back(0);
  }
  std::vector<std::uint8_t> file{'B', 'M'};
  Put(file, static_cast<std::uint32_t>(54 + rows.size()), 4);
  Put(file, 0, 4);
  // The pixels start after 14 bytes of file header and 40 of info header.
  Put(file, 54, 4);
  Put(file, 40, 4);
  Put(file, 2, 4);
  Put(file, 2, 4);
  Put(file, 1, 2);
  Put(file, static_cast<std::uint32_t>(bits), 2);
  // The remaining info fields, compression first; zero there means uncompressed.
  for (int i = 0; i < 6; ++i) Put(file, 0, 4);
  file.insert(file.end(), rows.begin(), rows.end());
  return file;
}

TEST(TBitmap64, LoadsBitmapsIntoFifteenBits) {
  struct TCase {
    const char* name;
    int bits;
    std::vector<std::vector<std::uint8_t>> pixels;
  };
  // Each file holds red, green / blue, white; 24 and 32 bits store blue first.
  const std::vector<TCase> cases{
      {"16 bits as 5-5-5", 16, {{0x00, 0x7C}, {0xE0, 0x03}, {0x1F, 0x00}, {0xFF, 0x7F}}},
      {"24 bits with row padding", 24, {{0, 0, 0xFF}, {0, 0xFF, 0}, {0xFF, 0, 0}, {0xFF, 0xFF, 0xFF}}},
      {"32 bits", 32, {{0, 0, 0xFF, 0}, {0, 0xFF, 0, 0}, {0xFF, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts with another size and depth, so the load has to change both.
    TBitmap64 bitmap(1, 32, 1);
    bitmap.LoadFromStream(Bmp(c.bits, c.pixels));
    // ASSERT ends the test here, as the pixel checks mean nothing with a wrong depth or size.
    ASSERT_EQ(bitmap.GetDepth(), 15);
    ASSERT_EQ(bitmap.Width(), 2);
    ASSERT_EQ(bitmap.Height(), 2);
    EXPECT_EQ(bitmap.GetPixel(0, 0), 0x7C00u);
    EXPECT_EQ(bitmap.GetPixel(1, 0), 0x03E0u);
    EXPECT_EQ(bitmap.GetPixel(0, 1), 0x001Fu);
    EXPECT_EQ(bitmap.GetPixel(1, 1), 0x7FFFu);
  }
}

TEST(TBitmap64, RefusesOtherBitmapsAndKeepsItsPixels) {
  std::vector<std::uint8_t> truncated = Bmp(24, {{0, 0, 0xFF}, {0, 0, 0xFF}, {0, 0, 0xFF}, {0, 0, 0xFF}});
  // The headers stay whole but the last row loses four of its eight bytes.
  truncated.resize(truncated.size() - 4);
  std::vector<std::uint8_t> compressed = Bmp(16, {{0, 0}, {0, 0}, {0, 0}, {0, 0}});
  // Byte 30 is the low byte of the compression field: 14 bytes of file header plus 16 into the
  // info header.
  compressed[30] = 3;
  // The last two are a file that ends inside its header and one long enough for both headers but
  // without the BM mark.
  const std::vector<std::vector<std::uint8_t>> files{
      Bmp(8, {{1}, {2}, {3}, {4}}), truncated, compressed, {'B', 'M', 0, 0}, std::vector<std::uint8_t>(60, 0)};
  for (const auto& file : files) {
    TBitmap64 bitmap(3, 32, 1);
    // A marker pixel, to show that a failed load leaves the old contents alone.
    bitmap.SetPixel(2, 0, 0xABCDEF);
    EXPECT_THROW(bitmap.LoadFromStream(file), std::runtime_error);
    EXPECT_EQ(bitmap.GetDepth(), 32);
    EXPECT_EQ(bitmap.GetPixel(2, 0), 0xABCDEFu);
  }
}

}  // namespace
}  // namespace qv
