#pragma once
// The three-byte sequences of a text, each as one of 512 bits: a word of three or more bytes
// can occur in the text only where every sequence of the word has its bit set. Lets a search
// pass over most texts without reading them; a set bit proves nothing, a clear one rules out.
#include <array>
#include <cstdint>
#include <string_view>

namespace qv {

class TTrigramSignature {
public:
  static constexpr unsigned Bits = 512;

  // Nothing set: covers only the empty signature.
  TTrigramSignature() = default;
  // Every three-byte sequence of Text; none for a text of fewer than three bytes.
  explicit TTrigramSignature(std::string_view Text);

  // Adds the sequences of Text to the ones held.
  void Add(std::string_view Text);
  // Every bit of Need is set here.
  bool Covers(const TTrigramSignature& Need) const {
    std::uint64_t missing = 0;
    for (unsigned k = 0; k < Words; ++k) missing |= Need.words_[k] & ~words_[k];
    return missing == 0;
  }
  bool operator==(const TTrigramSignature&) const = default;

private:
  static constexpr unsigned Words = Bits / 64;
  std::array<std::uint64_t, Words> words_{};
};

}  // namespace qv
