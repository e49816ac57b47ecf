/*
 * Builds a complete icon in memory: first a palette from the picture's pixels, then the directory,
 * bitmap header, palette, colour rows and mask rows in that order, with all numbers little-endian.
 * The sizes are worked out before writing because the directory states them ahead of the data.
 */
#include "edition/artwork/icon_file.h"

#include <QImage>

#include <map>
#include <stdexcept>

namespace qv {
namespace {

void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<std::uint8_t> EncodeIcon8(const QImage& source) {
  const QImage image = source.convertToFormat(QImage::Format_ARGB32);
  const int width = image.width(), height = image.height();
  std::map<QRgb, std::uint8_t> palette;
  auto opaque = [&](int x, int y) { return qAlpha(image.pixel(x, y)) >= 128; };
  // Transparent pixels all count as opaque black, so they take one palette entry whatever colour
  // they held.
  auto colour = [&](int x, int y) { return opaque(x, y) ? image.pixel(x, y) | 0xFF000000u : 0xFF000000u; };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (!palette.contains(colour(x, y))) {
        // A 16 x 16 picture has just 256 pixels and cannot get here.
        if (palette.size() == 256) throw std::runtime_error("icon has more than 256 colours");
        palette.emplace(colour(x, y), static_cast<std::uint8_t>(palette.size()));
      }

  // Both kinds of row are padded to 4 bytes. At 16 x 16 they take 16 and 4 bytes, so imageSize is
  // 40 + 1024 + 20 * 16 = 1384.
  const int colourRow = (width + 3) / 4 * 4, maskRow = (width + 31) / 32 * 4;
  const std::uint32_t imageSize = 40 + 256 * 4 + static_cast<std::uint32_t>((colourRow + maskRow) * height);
  std::vector<std::uint8_t> out;
  Put(out, 0, 2);  // icon directory: reserved, type 1, one image
  Put(out, 1, 2);
  Put(out, 1, 2);
  // One byte each: 256 becomes 0, which the format reads as 256.
  Put(out, static_cast<std::uint32_t>(width & 0xFF), 1);
  Put(out, static_cast<std::uint32_t>(height & 0xFF), 1);
  Put(out, 0, 1);  // 256 colours
  Put(out, 0, 1);
  Put(out, 1, 2);  // planes
  Put(out, 8, 2);  // bits per pixel
  Put(out, imageSize, 4);
  Put(out, 6 + 16, 4);

  Put(out, 40, 4);  // bitmap header; the height counts the colour rows and the mask rows
  Put(out, static_cast<std::uint32_t>(width), 4);
  Put(out, static_cast<std::uint32_t>(2 * height), 4);
  Put(out, 1, 2);
  Put(out, 8, 2);
  Put(out, 0, 4);
  Put(out, static_cast<std::uint32_t>((colourRow + maskRow) * height), 4);
  Put(out, 0, 4);
  Put(out, 0, 4);
  Put(out, 256, 4);
  Put(out, 0, 4);
  std::vector<QRgb> entries(256, 0);
  for (const auto& [rgb, index] : palette) entries[index] = rgb;
  for (QRgb rgb : entries) {
    Put(out, static_cast<std::uint32_t>(qBlue(rgb)), 1);
    Put(out, static_cast<std::uint32_t>(qGreen(rgb)), 1);
    Put(out, static_cast<std::uint32_t>(qRed(rgb)), 1);
    Put(out, 0, 1);
  }
  // Rows are stored from the bottom up; the padding bytes are 0.
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < colourRow; ++x) Put(out, x < width ? palette[colour(x, y)] : 0, 1);
  }
  for (int y = height - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(static_cast<std::size_t>(maskRow), 0);
    // A set bit means transparent, with the leftmost pixel in the highest bit: x = 10 sets 0x20 in
    // byte 1.
    for (int x = 0; x < width; ++x)
      if (!opaque(x, y)) row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

}  // namespace qv
