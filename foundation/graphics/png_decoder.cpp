#include <png.h>

#include <cstring>

#include "foundation/graphics/image_decoders.h"

namespace qv {

TDecodeResult DecodePng(TImageBytes data, TPixelBuffer& out) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) return TDecodeResult::Damaged;
  if (!PictureSizeAllowed(image.width, image.height)) {
    png_image_free(&image);
    return TDecodeResult::Damaged;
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
