/*
 * Paints the channel logos and the banner pixel by pixel, so the demo needs no image files or
 * fonts. Both are built from filled rectangles: Fill sets the pixels, and DrawNumber calls it once
 * for each lit dot of a digit. The PNG functions encode what the drawing functions return.
 */
#include "tools/listings/demo_pictures.h"

#include <array>
#include <string>

#include "foundation/graphics/image_encoders.h"

namespace qv::listings {
namespace {

// Digits 3 wide and 5 high, one row per entry, the high bit leftmost.
constexpr std::array<std::array<std::uint8_t, 5>, 10> Digits = {{
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
}};

// Clips at the right and bottom edges only, so left and top must not be negative.
void Fill(TPixelBuffer& picture, int left, int top, int width, int height, TBGRA colour) {
  for (int y = top; y < top + height && y < picture.Height(); ++y)
    for (int x = left; x < left + width && x < picture.Width(); ++x) picture.At(x, y) = colour;
}

// Takes decimal digits only, as each character indexes Digits. A digit advances 4 columns, 3 of
// glyph and 1 of gap, and the last gap is taken off so the number sits centred: "100" at scale 3
// is 3 * 12 - 3 = 33 pixels wide.
void DrawNumber(TPixelBuffer& picture, const std::string& digits, int scale, TBGRA colour) {
  const int width = static_cast<int>(digits.size()) * 4 * scale - scale;
  const int left = (picture.Width() - width) / 2, top = (picture.Height() - 5 * scale) / 2;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    const auto& glyph = Digits[static_cast<std::size_t>(digits[i] - '0')];
    for (int row = 0; row < 5; ++row)
      for (int column = 0; column < 3; ++column)
        if (glyph[static_cast<std::size_t>(row)] & (4 >> column))
          Fill(picture, left + (static_cast<int>(i) * 4 + column) * scale, top + row * scale, scale, scale, colour);
  }
}

}  // namespace

TPixelBuffer ChannelLogo(int channel) {
  // Wraps at 256: channel 5 gives 265, kept as 9, and so the components 69, 67 and 133. The
  // remainders below keep each sum within a byte.
  const auto hue = static_cast<std::uint8_t>(channel * 53);
  const TBGRA ground{static_cast<std::uint8_t>(60 + hue % 140), static_cast<std::uint8_t>(40 + (hue * 3) % 120),
                     static_cast<std::uint8_t>(70 + (hue * 7) % 150), 255};
  TPixelBuffer logo(LogoWidth, LogoHeight, 32, ground);
  Fill(logo, 0, LogoHeight - 3, LogoWidth, 3, TBGRA{255, 255, 255, 255});
  // Two digits at scale 4 fill rows 3 to 22, clear of the white strip from row 24. At scale 3 even
  // four digits, 45 pixels, fit the width of 46.
  DrawNumber(logo, std::to_string(channel), channel < 100 ? 4 : 3, TBGRA{255, 255, 255, 255});
  return logo;
}

TPixelBuffer DemoBanner() {
  TPixelBuffer banner(BannerWidth, BannerHeight, 32);
  for (int y = 0; y < BannerHeight; ++y)
    for (int x = 0; x < BannerWidth; ++x)
      banner.At(x, y) = TBGRA{static_cast<std::uint8_t>(120 + x * 120 / BannerWidth), static_cast<std::uint8_t>(60 + y), 20, 255};
  // Bars 12 wide with gaps of 12; the last covers 444 to 455, leaving the same margin of 12 on the
  // right as on the left.
  for (int x = 12; x < BannerWidth - 12; x += 24) Fill(banner, x, 8, 12, BannerHeight - 16, TBGRA{60, 220, 240, 255});
  return banner;
}

std::vector<std::uint8_t> ChannelLogoPng(int channel) { return EncodePng(ChannelLogo(channel)); }
std::vector<std::uint8_t> DemoBannerPng() { return EncodePng(DemoBanner()); }

}  // namespace qv::listings
