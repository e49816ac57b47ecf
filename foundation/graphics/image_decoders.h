#pragma once
// Decoders from an image file's bytes into a pixel buffer. They never throw on bad data and
// check every size the data declares before they allocate anything.
#include <cstddef>
#include <cstdint>
#include <span>

#include "foundation/graphics/pixel_buffer.h"

namespace qv {

enum class TDecodeResult {
  Decoded,      // out holds the picture
  Unsupported,  // well-formed, but a variant this program cannot draw (out is untouched)
  Damaged,      // not a valid file of the kind (out is untouched)
};

using TImageBytes = std::span<const std::uint8_t>;

// At most 64 million pixels (256 MiB as BGRA), and at most MaxSide on each side.
inline bool PictureSizeAllowed(std::uint64_t width, std::uint64_t height) {
  constexpr std::uint64_t MaxPixels = std::uint64_t{1} << 26;
  return width >= 1 && height >= 1 && width <= TPixelBuffer::MaxSide && height <= TPixelBuffer::MaxSide &&
         width * height <= MaxPixels;
}

TDecodeResult DecodePng(TImageBytes data, TPixelBuffer& out);
TDecodeResult DecodeJpeg(TImageBytes data, TPixelBuffer& out);
TDecodeResult DecodeGif(TImageBytes data, TPixelBuffer& out);
// A BMP file: file header, then a device-independent bitmap.
TDecodeResult DecodeBmp(TImageBytes data, TPixelBuffer& out);
// A device-independent bitmap without file header; as an icon image its height counts the
// colour rows and the transparency mask rows that follow them.
TDecodeResult DecodeDib(TImageBytes data, TPixelBuffer& out, bool iconImage);
// An icon file: the largest of its images (PNG or bitmap with mask).
TDecodeResult DecodeIco(TImageBytes data, TPixelBuffer& out);

}  // namespace qv
