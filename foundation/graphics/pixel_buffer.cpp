/*
 * Allocates the pixels within the size bounds and makes them opaque whenever the depth is set to
 * 24.
 */
#include "foundation/graphics/pixel_buffer.h"

#include <stdexcept>

namespace qv {

TPixelBuffer::TPixelBuffer(int width, int height, int bitsPerPixel, TBGRA fill)
    : width_(width), height_(height) {
  if (width < 0 || height < 0 || width > MaxSide || height > MaxSide)
    throw std::length_error("picture size out of range");
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
  // Must follow the fill, so that a 24-bit picture overrides the alpha of the fill colour.
  SetBitsPerPixel(bitsPerPixel);
}

void TPixelBuffer::SetBitsPerPixel(int bitsPerPixel) {
  // Checked first, so a refused depth changes nothing.
  if (bitsPerPixel != 24 && bitsPerPixel != 32) throw std::invalid_argument("bits per pixel must be 24 or 32");
  bitsPerPixel_ = bitsPerPixel;
  if (bitsPerPixel == 24)
    for (auto& p : pixels_) p.a = 255;
}

}  // namespace qv
