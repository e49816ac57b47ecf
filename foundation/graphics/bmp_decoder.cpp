/*
 * Decodes uncompressed and bit-field bitmaps, either as BMP files or as bare DIBs such as those
 * inside icons. Both entry points lead to DecodeDibAt, which has ReadLayout turn the header, masks
 * and palette into a TDibLayout, checks sizes, and then fetches the pixels through PixelAt.
 * Transparency is settled last, from the alpha bytes or an icon's mask. The output is assigned
 * after everything has succeeded, so a failed decode leaves it untouched.
 */
#include <algorithm>
#include <array>
#include <bit>
#include <vector>

#include "foundation/graphics/image_decoders.h"
#include "foundation/base/little_endian.h"

namespace qv {
namespace {

constexpr std::uint32_t BiRgb = 0, BiRle8 = 1, BiRle4 = 2, BiBitfields = 3, BiJpeg = 4, BiPng = 5;
constexpr std::size_t CoreHeaderSize = 12, InfoHeaderSize = 40, FileHeaderSize = 14;

// One colour channel of a bit-field pixel, scaled to 8 bits.
struct TChannelMask {
  std::uint32_t mask = 0;
  // Shifts the channel down to bit 0 and stretches its range to 0-255. Mask 0x7C00 has shift 10
  // and maximum 31, so a stored 31 gives 255 and 16 gives 131. An absent mask returns early, which
  // also avoids dividing by zero.
  std::uint8_t Extract(std::uint32_t pixel) const {
    if (mask == 0) return 0;
    const std::uint32_t shift = static_cast<std::uint32_t>(std::countr_zero(mask));
    const std::uint64_t max = mask >> shift;
    return static_cast<std::uint8_t>(((pixel & mask) >> shift) * 255 / max);
  }
};

struct TDibLayout {
  std::int64_t width = 0, height = 0;  // height as stored: negative for top-down rows
  std::uint32_t bitCount = 0, compression = BiRgb;
  std::array<TChannelMask, 4> masks{};  // red, green, blue, alpha
  std::vector<TBGRA> palette;
  std::size_t pixelOffset = 0;  // where the rows start, after header, masks and palette
};

// Fills the layout from the header on. Row data is not checked here, and pixelOffset may lie past
// the end; DecodeDibAt tests that.
TDecodeResult ReadLayout(TImageBytes dib, TDibLayout& layout) {
  if (dib.size() < 4) return TDecodeResult::Damaged;
  const std::size_t headerSize = LoadLE32(dib, 0);
  // Once this holds, the fixed header fields below can be read without further bounds checks.
  // Sizes between 12 and 40 are refused.
  if (headerSize > dib.size() || (headerSize != CoreHeaderSize && headerSize < InfoHeaderSize))
    return TDecodeResult::Damaged;
  std::size_t paletteEntrySize = 4, paletteCount = 0, offset = headerSize;
  // The short header has unsigned 16-bit sides, three-byte palette entries, and neither a
  // compression nor a palette count field, so those keep their defaults.
  if (headerSize == CoreHeaderSize) {
    layout.width = LoadLE16(dib, 4);
    layout.height = LoadLE16(dib, 6);
    layout.bitCount = LoadLE16(dib, 10);
    paletteEntrySize = 3;
  } else {
    layout.width = static_cast<std::int32_t>(LoadLE32(dib, 4));
    layout.height = static_cast<std::int32_t>(LoadLE32(dib, 8));
    layout.bitCount = LoadLE16(dib, 14);
    layout.compression = LoadLE32(dib, 16);
    paletteCount = LoadLE32(dib, 32);
  }
  // These are valid formats that this decoder does not handle, hence a different result from the
  // one for broken data.
  if (layout.compression == BiRle8 || layout.compression == BiRle4 || layout.compression == BiJpeg ||
      layout.compression == BiPng)
    return TDecodeResult::Unsupported;
  const std::uint32_t bits = layout.bitCount;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return TDecodeResult::Damaged;
  if (layout.compression == BiBitfields) {
    if (bits != 16 && bits != 32) return TDecodeResult::Damaged;
    const std::size_t maskOffset = InfoHeaderSize;  // inside a larger header, else right after it
    if (maskOffset + 12 > dib.size()) return TDecodeResult::Damaged;
    for (std::size_t i = 0; i < 3; ++i) layout.masks[i].mask = LoadLE32(dib, maskOffset + 4 * i);
    // A header of 56 bytes or more has room for a fourth mask, the alpha one.
    if (headerSize >= InfoHeaderSize + 16) layout.masks[3].mask = LoadLE32(dib, maskOffset + 12);
    // With the 40-byte header the three masks follow it, so palette and rows start 12 bytes later.
    if (headerSize == InfoHeaderSize) offset += 12;
  } else if (layout.compression != BiRgb) {
    return TDecodeResult::Damaged;
  } else if (bits == 16) {
    // Plain 16-bit pixels hold five bits per channel, with the top bit unused.
    layout.masks = {TChannelMask{0x7C00}, TChannelMask{0x03E0}, TChannelMask{0x001F}, TChannelMask{}};
  }
  if (bits <= 8) {
    const std::size_t maxCount = std::size_t{1} << bits;
    // A count of 0 means the full table, 16 entries at 4 bits; a larger count than the depth can
    // address is cut to the same size.
    if (paletteCount == 0 || paletteCount > maxCount) paletteCount = maxCount;
    if (offset + paletteCount * paletteEntrySize > dib.size()) return TDecodeResult::Damaged;
    for (std::size_t i = 0; i < paletteCount; ++i) {
      const std::size_t at = offset + i * paletteEntrySize;
      // Palette entries are stored blue, green, red. A fourth byte is ignored and the colour made
      // opaque.
      layout.palette.push_back({dib[at], dib[at + 1], dib[at + 2], 255});
    }
    offset += paletteCount * paletteEntrySize;
  } else if (headerSize != CoreHeaderSize) {
    offset += paletteCount * 4;  // an optional palette that true-colour rows do not use
  }
  layout.pixelOffset = offset;
  return TDecodeResult::Decoded;
}

std::size_t RowStride(std::int64_t width, std::uint32_t bits) {
  // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits are 15 bytes and take 16.
  return static_cast<std::size_t>((width * bits + 31) / 32 * 4);
}

TBGRA PixelAt(const TDibLayout& layout, const std::uint8_t* row, std::int64_t x, bool& hasAlpha) {
  const std::uint32_t bits = layout.bitCount;
  if (bits <= 8) {
    const std::size_t bitPos = static_cast<std::size_t>(x) * bits;
    // The leftmost pixel sits in the highest bits. At 4 bits, x = 2 starts at bit 8 and is shifted
    // by 4, x = 3 by 0, both from byte 1.
    const unsigned index = (row[bitPos / 8] >> (8 - bits - bitPos % 8)) & ((1u << bits) - 1);
    // The palette may be shorter than the depth allows, so an index can point past it.
    return index < layout.palette.size() ? layout.palette[index] : TBGRA{};
  }
  const std::uint8_t* p = row + static_cast<std::size_t>(x) * (bits / 8);
  if (bits == 24) return {p[0], p[1], p[2], 255};
  if (bits == 32 && layout.compression == BiRgb) {
    // The fourth byte is often just zero padding, so it counts as alpha once some pixel has it
    // non-zero.
    hasAlpha = hasAlpha || p[3] != 0;
    return {p[0], p[1], p[2], p[3]};
  }
  const std::uint32_t value = bits == 16 ? static_cast<std::uint32_t>(p[0] | p[1] << 8)
                                         : static_cast<std::uint32_t>(p[0] | p[1] << 8 | p[2] << 16) |
                                               static_cast<std::uint32_t>(p[3]) << 24;
  const auto& m = layout.masks;
  if (m[3].mask == 0) return {m[2].Extract(value), m[1].Extract(value), m[0].Extract(value), 255};
  hasAlpha = true;
  return {m[2].Extract(value), m[1].Extract(value), m[0].Extract(value), m[3].Extract(value)};
}

TDecodeResult DecodeDibAt(TImageBytes dib, std::size_t pixelOffset, TPixelBuffer& out, bool iconImage,
                          const TPictureLimit& limit) {
  TDibLayout layout;
  if (const TDecodeResult result = ReadLayout(dib, layout); result != TDecodeResult::Decoded) return result;
  // 0 stands for no given offset: the rows then follow the header, masks and palette.
  if (pixelOffset == 0) pixelOffset = layout.pixelOffset;
  const bool topDown = layout.height < 0;
  std::int64_t height = topDown ? -layout.height : layout.height;
  // An icon's stored height covers the colour rows and the mask rows, so 32 x 64 describes a 32 x
  // 32 picture.
  if (iconImage) height /= 2;
  if (layout.width <= 0 || height <= 0) return TDecodeResult::Damaged;
  const std::size_t stride = RowStride(layout.width, layout.bitCount);
  const std::size_t maskStride = RowStride(layout.width, 1);
  const std::size_t rows = static_cast<std::size_t>(height);
  // Dividing the remaining bytes by the stride avoids a product that could overflow. The first
  // test keeps the subtraction from wrapping.
  if (pixelOffset > dib.size() || (dib.size() - pixelOffset) / stride < rows) return TDecodeResult::Damaged;
  // The limit is applied before the pixel buffer is allocated.
  if (const TDecodeResult size = CheckPictureSize(static_cast<std::uint64_t>(layout.width), rows, limit);
      size != TDecodeResult::Decoded)
    return size;
  // The mask is optional: it is used if enough bytes for it follow the colour rows.
  const bool hasMask = iconImage && (dib.size() - pixelOffset - stride * rows) / maskStride >= rows;
  TPixelBuffer pixels(static_cast<int>(layout.width), static_cast<int>(height));
  bool hasAlpha = false;
  for (std::size_t stored = 0; stored < rows; ++stored) {
    // Rows are normally stored bottom up, so stored row 0 goes to the last line.
    const int y = static_cast<int>(topDown ? stored : rows - 1 - stored);
    const std::uint8_t* row = dib.data() + pixelOffset + stored * stride;
    for (int x = 0; x < pixels.Width(); ++x) pixels.At(x, y) = PixelAt(layout, row, x, hasAlpha);
  }
  if (!hasAlpha && !hasMask) pixels.SetBitsPerPixel(24);
  // Real alpha takes precedence over the mask. A set mask bit means transparent, with x = 0 in the
  // byte's top bit.
  if (!hasAlpha && hasMask) {
    for (std::size_t stored = 0; stored < rows; ++stored) {
      const int y = static_cast<int>(topDown ? stored : rows - 1 - stored);
      const std::uint8_t* mask = dib.data() + pixelOffset + stride * rows + stored * maskStride;
      for (int x = 0; x < pixels.Width(); ++x) pixels.At(x, y).a = (mask[x / 8] >> (7 - x % 8) & 1) ? 0 : 255;
    }
  }
  out = std::move(pixels);
  return TDecodeResult::Decoded;
}

}  // namespace

TDecodeResult DecodeDib(TImageBytes data, TPixelBuffer& out, bool iconImage, const TPictureLimit& limit) {
  return DecodeDibAt(data, 0, out, iconImage, limit);
}

TDecodeResult DecodeBmp(TImageBytes data, TPixelBuffer& out, const TPictureLimit& limit) {
  if (data.size() < FileHeaderSize || data[0] != 'B' || data[1] != 'M') return TDecodeResult::Damaged;
  const std::size_t pixelOffset = LoadLE32(data, 10);
  if (pixelOffset < FileHeaderSize) return TDecodeResult::Damaged;
  // The file counts the offset from its own start, the DIB from 14 bytes later, so 54 becomes 40.
  // An offset of exactly 14 becomes 0 and lets the layout decide.
  return DecodeDibAt(data.subspan(FileHeaderSize), pixelOffset - FileHeaderSize, out, false, limit);
}

}  // namespace qv
