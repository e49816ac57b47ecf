/*
 * Enciphers bytes with a key stream that depends on the plaintext so far, and carries the result
 * as letters a to p. The stream functions check their arguments, then build one TPC1 per call and
 * pass the bytes through it in order. Each byte's key stream value comes from the state all
 * earlier bytes left behind, so deciphering must start at the first byte and skip none. The string
 * functions only wrap the stream functions.
 */
#include "foundation/codecs/pc1.h"

#include <array>

namespace qv {
namespace {

constexpr std::size_t KeySize = 16;

// One call's cipher: the key buffer (changed by plaintext feedback), the eight key words, the
// running sum and the carried word of the mixing step, all 16-bit as published.
class TPC1 {
public:
  // Expects at most 16 key bytes, which Usable has checked; a shorter key leaves the rest of the
  // buffer zero.
  explicit TPC1(const TCodePageBytes& key) {
    for (std::size_t k = 0; k < key.size(); ++k) key_[k] = static_cast<std::uint8_t>(key.Bytes()[k]);
  }

  std::uint8_t Encipher(std::uint8_t plain) {
    const std::uint8_t cipher = plain ^ NextKeyByte();
    // The key byte must be drawn before this call, since feeding changes the key that the next
    // draw reads.
    Feed(plain);
    return cipher;
  }

  std::uint8_t Decipher(std::uint8_t cipher) {
    const std::uint8_t plain = cipher ^ NextKeyByte();
    // Feeds the recovered plaintext, not the cipher byte, so the key buffer changes just as it did
    // while enciphering.
    Feed(plain);
    return plain;
  }

private:
  std::uint8_t NextKeyByte() {
    std::uint16_t inter = 0;
    std::uint16_t chained = 0;
    for (std::size_t round = 0; round < KeySize / 2; ++round) {
      // Chains the rounds: each key word is combined with the word Mix left behind in the round
      // before.
      chained ^= static_cast<std::uint16_t>((key_[2 * round] << 8) | key_[2 * round + 1]);
      words_[round] = chained;
      inter ^= Mix(round);
      chained = words_[round];
    }
    return static_cast<std::uint8_t>((inter >> 8) ^ (inter & 0xFF));
  }

  // The published mixing step, its register shuffle resolved: the running sum plus the round
  // index and the word each meet one multiplier, the word's other product is carried on.
  std::uint16_t Mix(std::size_t round) {
    constexpr std::uint16_t Multiplier = 0x4E35;
    constexpr std::uint16_t CarryMultiplier = 0x015A;
    const std::uint16_t word = words_[round];
    const std::uint16_t indexed = static_cast<std::uint16_t>(sum_ + round);
    const std::uint16_t scaled = static_cast<std::uint16_t>(indexed * Multiplier);
    const std::uint16_t carry = static_cast<std::uint16_t>(CarryMultiplier * word);
    // Adds the product carried from the previous round, or from the previous byte's last round;
    // carried_ may be replaced only after this.
    sum_ = static_cast<std::uint16_t>(scaled + carry + carried_);
    words_[round] = static_cast<std::uint16_t>(word * Multiplier + 1);
    carried_ = carry;
    return static_cast<std::uint16_t>(words_[round] ^ sum_);
  }

  void Feed(std::uint8_t plain) {
    for (auto& b : key_) b ^= plain;
  }

  std::array<std::uint8_t, KeySize> key_{};
  std::array<std::uint16_t, KeySize / 2> words_{};
  std::uint16_t sum_ = 0;
  std::uint16_t carried_ = 0;
};

bool Usable(const std::vector<std::uint8_t>& stream, const TCodePageBytes& key) {
  return !stream.empty() && !key.empty() && key.size() <= KeySize;
}

std::uint8_t Nibble(std::uint8_t letter) {
  return letter >= 'a' && letter <= 'p' ? static_cast<std::uint8_t>(letter - 'a') : 0;
}

}  // namespace

bool PC1EncryptStream(std::vector<std::uint8_t>& stream, const TCodePageBytes& key) {
  if (!Usable(stream, key)) return false;
  TPC1 cipher(key);
  std::vector<std::uint8_t> letters;
  letters.reserve(stream.size() * 2);
  for (std::uint8_t plain : stream) {
    const std::uint8_t c = cipher.Encipher(plain);
    // High nibble first: 0x4F becomes e (4) and p (15).
    letters.push_back(static_cast<std::uint8_t>('a' + (c >> 4)));
    letters.push_back(static_cast<std::uint8_t>('a' + (c & 15)));
  }
  stream = std::move(letters);
  return true;
}

bool PC1DecryptStream(std::vector<std::uint8_t>& stream, const TCodePageBytes& key) {
  if (!Usable(stream, key)) return false;
  TPC1 cipher(key);
  // Halving rounds down, so a single letter gives an empty result and still true.
  std::vector<std::uint8_t> plain(stream.size() / 2);
  for (std::size_t k = 0; k < plain.size(); ++k)
    plain[k] = cipher.Decipher(static_cast<std::uint8_t>((Nibble(stream[2 * k]) << 4) | Nibble(stream[2 * k + 1])));
  stream = std::move(plain);
  return true;
}

std::string PC1EncryptString(const std::string& text, const TCodePageBytes& key) {
  std::vector<std::uint8_t> stream(text.begin(), text.end());
  return PC1EncryptStream(stream, key) ? std::string(stream.begin(), stream.end()) : std::string();
}

std::string PC1DecryptString(const std::string& text, const TCodePageBytes& key) {
  std::vector<std::uint8_t> stream(text.begin(), text.end());
  return PC1DecryptStream(stream, key) ? std::string(stream.begin(), stream.end()) : std::string();
}

}  // namespace qv
