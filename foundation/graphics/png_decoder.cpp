#include <png.h>

#include <cstring>

#include "foundation/graphics/image_decoders.h"

namespace qv {
namespace {

// Deflate gives at most this many bytes for each byte it reads.
constexpr std::uint64_t MaxDeflateRatio = 1032;
// Where the header chunk, always the first, keeps the bit depth and the colour type.
constexpr std::size_t BitDepthOffset = 24, ColourTypeOffset = 25;

std::uint64_t SamplesPerPixel(std::uint8_t colourType) {
  switch (colourType) {
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 1;  // grey, palette
  }
}

// Whether the file is long enough to hold the rows its header declares, however well they pack;
// called once libpng has read a valid header, so the header fields are there.
bool DataCanHoldRows(TImageBytes data, std::uint64_t width, std::uint64_t height) {
  const std::uint64_t bitsPerPixel = data[BitDepthOffset] * SamplesPerPixel(data[ColourTypeOffset]);
  const std::uint64_t rowBytes = (width * bitsPerPixel + 7) / 8;
  return rowBytes * height <= data.size() * MaxDeflateRatio;
}

}  // namespace

TDecodeResult DecodePng(TImageBytes data, TPixelBuffer& out, const TPictureLimit& limit) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) return TDecodeResult::Damaged;
  const TDecodeResult size = DataCanHoldRows(data, image.width, image.height) ? CheckPictureSize(image.width, image.height, limit)
                                                                       : TDecodeResult::Damaged;
  if (size != TDecodeResult::Decoded) {
    png_image_free(&image);
    return size;
  }
  const bool hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = PNG_FORMAT_BGRA;
  TPixelBuffer pixels(static_cast<int>(image.width), static_cast<int>(image.height));
  static_assert(sizeof(TBGRA) == 4);
  if (!png_image_finish_read(&image, nullptr, pixels.Row(0), 0, nullptr)) return TDecodeResult::Damaged;
  if (!hasAlpha) pixels.SetBitsPerPixel(24);
  out = std::move(pixels);
  return TDecodeResult::Decoded;
}

}  // namespace qv
