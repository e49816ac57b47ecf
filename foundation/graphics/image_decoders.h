#pragma once
// Decoders from an image file's bytes into a pixel buffer. They never throw on bad data and
// check every size the data declares before they allocate anything: against what the data can
// hold (a size the data cannot fill is damage), then against the caller's limit.
#include <cstddef>
#include <cstdint>
#include <span>

#include "foundation/graphics/pixel_buffer.h"

namespace qv {

enum class TDecodeResult {
  Decoded,      // out holds the picture
  Unsupported,  // well-formed, but a variant this program cannot draw (out is untouched)
  Damaged,      // not a valid file of the kind (out is untouched)
  TooLarge,     // valid as far as read, but larger than the limit (out is untouched)
};

struct TPictureLimit {
  std::uint64_t maxSide;
  std::uint64_t maxPixels;
};
// Any picture: at most 64 million pixels (256 MiB as BGRA), and at most MaxSide on each side.
inline constexpr TPictureLimit AnyPicture{TPixelBuffer::MaxSide, std::uint64_t{1} << 26};
// Channel logos and broadcast pictures, which come by the hundred with the listings: far above
// any real one (a logo is some ten thousand pixels, a broadcast picture well under a million).
inline constexpr TPictureLimit ListingPicture{4096, std::uint64_t{1} << 22};

using TImageBytes = std::span<const std::uint8_t>;

// Damaged for a side of 0, TooLarge above the limit, Decoded for a size that may be decoded.
inline TDecodeResult CheckPictureSize(std::uint64_t width, std::uint64_t height, const TPictureLimit& limit) {
  if (width == 0 || height == 0) return TDecodeResult::Damaged;
  // Each side is checked first, so the product cannot overflow.
  return width <= limit.maxSide && height <= limit.maxSide && width * height <= limit.maxPixels
             ? TDecodeResult::Decoded
             : TDecodeResult::TooLarge;
}

TDecodeResult DecodePng(TImageBytes data, TPixelBuffer& out, const TPictureLimit& limit = AnyPicture);
TDecodeResult DecodeJpeg(TImageBytes data, TPixelBuffer& out, const TPictureLimit& limit = AnyPicture);
// The first frame; the logical screen around it is not part of the picture.
TDecodeResult DecodeGif(TImageBytes data, TPixelBuffer& out, const TPictureLimit& limit = AnyPicture);
// A BMP file: file header, then a device-independent bitmap.
TDecodeResult DecodeBmp(TImageBytes data, TPixelBuffer& out, const TPictureLimit& limit = AnyPicture);
// A device-independent bitmap without file header; as an icon image its height counts the
// colour rows and the transparency mask rows that follow them.
TDecodeResult DecodeDib(TImageBytes data, TPixelBuffer& out, bool iconImage, const TPictureLimit& limit = AnyPicture);
// An icon file: the largest of its images (PNG or bitmap with mask).
TDecodeResult DecodeIco(TImageBytes data, TPixelBuffer& out, const TPictureLimit& limit = AnyPicture);

}  // namespace qv
