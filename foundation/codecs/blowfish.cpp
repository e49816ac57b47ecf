/*
 * Runs the Blowfish cipher on pairs of 32-bit halves. The key schedule turns the initial tables
 * into a key's own, encrypting with the very tables it is rewriting; the block functions then read
 * them without changing them. The stream function keys a context of its own, deciphers in place
 * and trims the filler.
 */
#include "foundation/codecs/blowfish.h"

#include <algorithm>

#include "foundation/codecs/blowfish_tables.h"

namespace qv {
namespace {

std::uint32_t LoadLittleEndian(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

void StoreLittleEndian(std::uint32_t word, std::uint8_t* bytes) {
  for (int k = 0; k < 4; ++k) bytes[k] = static_cast<std::uint8_t>(word >> (8 * k));
}

// The schedule fills P-words in pairs, so the count must be even: 5 becomes 6, while 1 or 33 gives
// 16. The highest count, 32, needs 34 P-words, exactly the size of p_.
int UsableRounds(int rounds) {
  if (rounds < 2 || rounds > 32) return 16;
  return rounds + (rounds & 1);
}

}  // namespace

void TBlowfish::BlowfishResetState() {
  p_ = BlowfishInitialP;
  for (std::size_t box = 0; box < 4; ++box)
    std::copy_n(BlowfishInitialS.begin() + static_cast<std::ptrdiff_t>(256 * box), 256, s_[box].begin());
  rounds_ = 16;
}

bool TBlowfish::BlowfishInit(std::span<const std::uint8_t> key, const TTable* table, int rounds) {
  if (key.empty() || key.size() > 255) return false;
  if (table) {
    std::copy_n(table->begin(), p_.size(), p_.begin());
    for (std::size_t box = 0; box < 4; ++box)
      std::copy_n(table->begin() + static_cast<std::ptrdiff_t>(p_.size() + 256 * box), 256, s_[box].begin());
  } else {
    BlowfishResetState();
  }
  rounds_ = UsableRounds(rounds);
  const std::size_t pWords = static_cast<std::size_t>(rounds_) + 2;
  std::size_t next = 0;
  // Key bytes enter high byte first and wrap around: a key A B C gives the words A B C A, then B C
  // A B.
  for (std::size_t i = 0; i < pWords; ++i) {
    std::uint32_t word = 0;
    for (int k = 0; k < 4; ++k) {
      word = (word << 8) | key[next];
      next = (next + 1) % key.size();
    }
    p_[i] ^= word;
  }
  // Each encryption takes the previous result as input and runs on the tables as changed so far,
  // so the order of these writes decides the outcome.
  std::uint32_t left = 0;
  std::uint32_t right = 0;
  for (std::size_t i = 0; i < pWords; i += 2) {
    BlowfishEncryptBlock(right, left);
    p_[i] = left;
    p_[i + 1] = right;
  }
  bool weak = false;
  for (auto& box : s_) {
    for (std::size_t i = 0; i < box.size(); i += 2) {
      BlowfishEncryptBlock(right, left);
      box[i] = left;
      box[i + 1] = right;
    }
    // Sorting puts equal entries side by side; it needs a copy because F depends on each entry's
    // place.
    auto sorted = box;
    std::sort(sorted.begin(), sorted.end());
    weak = weak || std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
  }
  return !weak;
}

bool TBlowfish::BlowfishSetKey16(std::span<const std::uint8_t, 16> key) { return BlowfishInit(key); }

void TBlowfish::BlowfishEncryptBlock(std::uint32_t& right, std::uint32_t& left) const {
  std::uint32_t l = left;
  std::uint32_t r = right;
  for (int i = 0; i < rounds_; ++i) {
    l ^= p_[static_cast<std::size_t>(i)];
    r ^= F(l);
    std::swap(l, r);
  }
  // Takes back the swap of the last round.
  std::swap(l, r);
  r ^= p_[static_cast<std::size_t>(rounds_)];
  l ^= p_[static_cast<std::size_t>(rounds_) + 1];
  left = l;
  right = r;
}

void TBlowfish::BlowfishDecryptBlock(std::uint32_t& right, std::uint32_t& left) const {
  std::uint32_t l = left;
  std::uint32_t r = right;
  // The P-words run backwards: for 16 rounds 17 down to 2, then 1 and 0 below.
  for (int i = rounds_ + 1; i > 1; --i) {
    l ^= p_[static_cast<std::size_t>(i)];
    r ^= F(l);
    std::swap(l, r);
  }
  std::swap(l, r);
  r ^= p_[1];
  l ^= p_[0];
  left = l;
  right = r;
}

void TBlowfish::BlowfishDecryptBuffer(std::span<std::uint8_t> buffer) const {
  for (std::size_t at = 0; at + 8 <= buffer.size(); at += 8) {
    std::uint32_t left = LoadLittleEndian(&buffer[at]);
    std::uint32_t right = LoadLittleEndian(&buffer[at + 4]);
    BlowfishDecryptBlock(right, left);
    StoreLittleEndian(left, &buffer[at]);
    StoreLittleEndian(right, &buffer[at + 4]);
  }
}

bool BlowfishDecryptStream(std::vector<std::uint8_t>& stream, std::span<const std::uint8_t, 16> key) {
  TBlowfish cipher;
  if (stream.empty() || !cipher.BlowfishSetKey16(key)) return false;
  cipher.BlowfishDecryptBuffer(stream);
  const std::size_t filler = stream.back();
  // 16 bytes ending in 5 leave 10, ending in 15 leave none; a larger count is refused, which keeps
  // the subtraction below from wrapping.
  if (filler > stream.size() - 1) {
    stream.clear();
    return false;
  }
  stream.resize(stream.size() - filler - 1);
  return true;
}

}  // namespace qv
