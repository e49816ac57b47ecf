#pragma once
// The three-byte sequences of a text, each as one of 448 bits: a word of three or more bytes
// can occur in the text only where every sequence of the word has its bit set. Lets a search
// pass over most texts without reading them; a set bit proves nothing, a clear one rules out.
// 448 bits leave room for an 8-byte number beside them in a 64-byte cache line.
#include <array>
#include <cstdint>
#include <string_view>

namespace qv {

class TTrigramSignature {
public:
  static constexpr unsigned Bits = 448;

  // Nothing set: covers only the empty signature.
  TTrigramSignature() = default;
  // Every bit set: the signature of a text not known, which rules out nothing.
  static TTrigramSignature Unknown() {
    TTrigramSignature all;
    all.words_.fill(~std::uint64_t{0});
    return all;
  }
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
