#include "foundation/base/trigram_signature.h"

#include <bit>
#include <cstring>

namespace qv {
namespace {

// The bit of the sequence whose bytes are the low three of Sequence (first byte lowest): its
// hash scaled to the bits.
unsigned BitOf(std::uint32_t Sequence) {
  const std::uint32_t hash = (Sequence & 0xFFFFFFu) * 0x9E3779B1u;
  return static_cast<unsigned>((std::uint64_t{hash} * TTrigramSignature::Bits) >> 32);
}

}  // namespace

TTrigramSignature::TTrigramSignature(std::string_view Text) { Add(Text); }

void TTrigramSignature::Add(std::string_view Text) {
  static_assert(Bits % 64 == 0);
  static_assert(std::endian::native == std::endian::little, "the first byte of a sequence is its lowest");
  if (Text.size() < 3) return;
  const char* bytes = Text.data();
  const std::size_t last = Text.size() - 3;  // the last sequence's start
  std::size_t at = 0;
  // Four bytes read at once while the fourth is still in the text.
  for (; at < last; ++at) {
    std::uint32_t sequence;
    std::memcpy(&sequence, bytes + at, 4);
    const unsigned bit = BitOf(sequence);
    words_[bit / 64] |= std::uint64_t{1} << (bit % 64);
  }
  const std::uint32_t tail = static_cast<std::uint8_t>(bytes[last]) | static_cast<std::uint8_t>(bytes[last + 1]) << 8 |
                             static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[last + 2])) << 16;
  const unsigned bit = BitOf(tail);
  words_[bit / 64] |= std::uint64_t{1} << (bit % 64);
}

}  // namespace qv
