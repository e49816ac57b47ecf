#pragma once
// The Blowfish block cipher as the downloaded data uses it: a block's halves are little-endian
// words (left = bytes 0..3, right = bytes 4..7), rounds 2..32, a weak-key test, and the stream
// form whose sender appends n filler bytes and then the byte n.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace qv {

// One cipher context; each use of the cipher owns one.
class TBlowfish {
public:
  // The initial values in the order a Table gives them: 34 P-words, then the four S-boxes.
  static constexpr std::size_t TableSize = 34 + 4 * 256;
  using TTable = std::array<std::uint32_t, TableSize>;

  TBlowfish() { BlowfishResetState(); }

  // The published initial values and 16 rounds.
  void BlowfishResetState();
  // The key schedule over key (1..255 bytes, used cyclically), starting from table or the
  // published values. Rounds 2..32 are used as given, an odd count rounded up; any other
  // count means 16. False for a weak key (an S-box with two equal entries; the context then
  // holds that key's tables) and for a key of 0 or more than 255 bytes.
  bool BlowfishInit(std::span<const std::uint8_t> key, const TTable* table = nullptr, int rounds = 16);
  bool BlowfishSetKey16(std::span<const std::uint8_t, 16> key);

  void BlowfishEncryptBlock(std::uint32_t& right, std::uint32_t& left) const;
  void BlowfishDecryptBlock(std::uint32_t& right, std::uint32_t& left) const;
  // Deciphers the whole 8-byte blocks in place; a remainder of 1..7 bytes stays as it is.
  void BlowfishDecryptBuffer(std::span<std::uint8_t> buffer) const;

  int Rounds() const { return rounds_; }

private:
  std::uint32_t F(std::uint32_t x) const {
    return ((s_[0][x >> 24] + s_[1][(x >> 16) & 255]) ^ s_[2][(x >> 8) & 255]) + s_[3][x & 255];
  }

  std::array<std::uint32_t, 34> p_{};
  std::array<std::array<std::uint32_t, 256>, 4> s_{};
  int rounds_ = 16;
};

// Deciphers stream with key (16 rounds) and cuts off the filler: the last deciphered byte n
// and the n bytes before it. False, and the stream unchanged, for an empty stream or a weak key;
// false and the stream emptied when n is larger than what precedes it.
bool BlowfishDecryptStream(std::vector<std::uint8_t>& stream, std::span<const std::uint8_t, 16> key);

}  // namespace qv
