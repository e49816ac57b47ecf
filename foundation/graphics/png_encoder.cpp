/*
 * Packs the pixels into tight rows and lets libpng's simplified interface write them to memory in
 * two calls, the first for the size and the second for the bytes.
 */
#include <png.h>

#include <cstring>
#include <stdexcept>

#include "foundation/graphics/image_encoders.h"

namespace qv {

std::vector<std::uint8_t> EncodePng(const TPixelBuffer& picture) {
  if (picture.Empty()) throw std::invalid_argument("cannot encode an empty picture");
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.Width());
  image.height = static_cast<png_uint_32>(picture.Height());
  const bool withAlpha = picture.BitsPerPixel() == 32;
  image.format = withAlpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
  std::vector<std::uint8_t> rows;
  rows.reserve(static_cast<std::size_t>(picture.Width()) * static_cast<std::size_t>(picture.Height()) * 4);
  for (int y = 0; y < picture.Height(); ++y) {
    const TBGRA* row = picture.Row(y);
    for (int x = 0; x < picture.Width(); ++x) {
      // The rows carry no padding, which is what the row stride of 0 in the calls below stands
      // for. A 24-bit picture cannot be passed directly, since its pixels still take four bytes in
      // memory.
      rows.insert(rows.end(), {row[x].b, row[x].g, row[x].r});
      if (withAlpha) rows.push_back(row[x].a);
    }
  }
  png_alloc_size_t size = 0;
  // With a null buffer the call stores nothing and only sets size to the bytes needed.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rows.data(), 0, nullptr))
    throw std::runtime_error(std::string("PNG encoder: ") + image.message);
  std::vector<std::uint8_t> bytes(size);
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rows.data(), 0, nullptr))
    throw std::runtime_error(std::string("PNG encoder: ") + image.message);
  // The second call sets size to the number of bytes written.
  bytes.resize(size);
  return bytes;
}

}  // namespace qv
