/*
 * Picks one image out of an icon or cursor file and hands its bytes to the PNG or bitmap decoder.
 * One pass over the directory finds the highest-ranked entry, whose byte range is then checked
 * against the file. The other images are not looked at beyond their directory entries.
 */
#include <algorithm>
#include <iterator>

#include "foundation/graphics/image_decoders.h"
#include "foundation/base/little_endian.h"

namespace qv {
namespace {

constexpr std::size_t DirHeaderSize = 6, DirEntrySize = 16;

bool IsPng(TImageBytes image) {
  constexpr std::uint8_t Signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return image.size() >= sizeof Signature && std::equal(std::begin(Signature), std::end(Signature), image.begin());
}

}  // namespace

TDecodeResult DecodeIco(TImageBytes data, TPixelBuffer& out, const TPictureLimit& limit) {
  if (data.size() < DirHeaderSize || LoadLE16(data, 0) != 0 || (LoadLE16(data, 2) != 1 && LoadLE16(data, 2) != 2))
    return TDecodeResult::Damaged;
  const std::size_t count = LoadLE16(data, 4);
  // A count of at most 65535 keeps this sum far from overflow, and once it passes, each entry in
  // the loop can be read without another check.
  if (count == 0 || DirHeaderSize + count * DirEntrySize > data.size()) return TDecodeResult::Damaged;
  // The largest image, the one with more colours on a tie (a width or height byte of 0 means 256).
  std::size_t best = DirHeaderSize;
  std::uint64_t bestRank = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = DirHeaderSize + i * DirEntrySize;
    const std::uint64_t width = data[entry] ? data[entry] : 256, height = data[entry + 1] ? data[entry + 1] : 256;
    // Area sits above the colour depth: 48x48 at 8 bits ranks 2304 * 256 + 8 = 589832 and beats
    // 32x32 at 32 bits with 262176.
    const std::uint64_t rank = (width * height) << 8 | LoadLE16(data, entry + 6);
    if (rank > bestRank) {
      best = entry;
      bestRank = rank;
    }
  }
  const std::size_t size = LoadLE32(data, best + 8), offset = LoadLE32(data, best + 12);
  // Subtracting after the first test, instead of adding offset and size, keeps the check free of
  // wrap-around.
  if (offset > data.size() || size > data.size() - offset) return TDecodeResult::Damaged;
  const TImageBytes image = data.subspan(offset, size);
  return IsPng(image) ? DecodePng(image, out, limit) : DecodeDib(image, out, true, limit);
}

}  // namespace qv
