/*
 * Checks the block cipher on its own and then the stream function that deciphers what a data
 * server sends. The block tests run from fixed numbers through key set-up to both directions, so a
 * change in the schedule, the rounds or the byte order shows up separately. The stream tests build
 * their input with the sender helper and look at the filler count in the last byte, which decides
 * how much is cut off.
 */
#include "foundation/codecs/blowfish.h"
#include "foundation/codecs/tests/blowfish_sender.h"

#include <gtest/gtest.h>

#include <string>

namespace qv {
namespace {

using Bytes = std::vector<std::uint8_t>;
using TKey16 = std::array<std::uint8_t, 16>;

const TKey16 Key = {'Q', 'u', 'o', 'r', 'v', 'a', 'n', 'e', '-', 'i', 'n', 'd', 'e', 'x', '0', '1'};
// Found by search: its schedule leaves two equal entries in an S-box.
const TKey16 WeakKey = {0x57, 0x16, 0x9A, 0x2C, 0xB7, 0xEE, 0x35, 0x1E,
                        0x63, 0xE3, 0x26, 0x8F, 0x73, 0xCC, 0x95, 0x0B};

// The published test vectors (halves as numbers, so the byte order plays no part).
TEST(Blowfish, PublishedVectors) {
  const struct {
    Bytes key;
    std::uint32_t plainLeft, plainRight, cipherLeft, cipherRight;
  } cases[] = {
      {{0, 0, 0, 0, 0, 0, 0, 0}, 0x00000000, 0x00000000, 0x4EF99745, 0x6198DD78},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0xFFFFFFFF, 0xFFFFFFFF, 0x51866FD5, 0xB85ECB8A},
      {{0x30, 0, 0, 0, 0, 0, 0, 0}, 0x10000000, 0x00000001, 0x7D856F9A, 0x613063F2},
      {{0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10}, 0x01234567, 0x89ABCDEF, 0x0ACEAB0F, 0xC6A0A28D},
  };
  for (const auto& c : cases) {
    TBlowfish cipher;
    ASSERT_TRUE(cipher.BlowfishInit(c.key));
    std::uint32_t left = c.plainLeft, right = c.plainRight;
    // The right half is passed first, and both halves are replaced in place; the decryption below
    // therefore starts from the cipher halves.
    cipher.BlowfishEncryptBlock(right, left);
    EXPECT_EQ(left, c.cipherLeft);
    EXPECT_EQ(right, c.cipherRight);
    cipher.BlowfishDecryptBlock(right, left);
    EXPECT_EQ(left, c.plainLeft);
    EXPECT_EQ(right, c.plainRight);
  }
}

TEST(Blowfish, BufferHalvesAreLittleEndian) {
  TBlowfish cipher;
  ASSERT_TRUE(cipher.BlowfishInit(Bytes(8, 0)));
  // The zero vector's cipher half 0x4EF99745 appears here as 45 97 F9 4E. The last two bytes form
  // no whole block and must stay as they are.
  Bytes buffer = {0x45, 0x97, 0xF9, 0x4E, 0x78, 0xDD, 0x98, 0x61, 0xAA, 0xBB};
  cipher.BlowfishDecryptBuffer(buffer);
  EXPECT_EQ(buffer, (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0xAA, 0xBB}));
}

TEST(Blowfish, RoundCounts) {
  const struct {
    // An odd count within 2 to 32 is raised to the next even one, 3 to 4 and 31 to 32; counts
    // outside that range, such as 1 or 33, fall back to 16.
    int asked, used;
  } cases[] = {{2, 2}, {3, 4}, {16, 16}, {31, 32}, {32, 32}, {33, 16}, {1, 16}, {0, 16}, {-4, 16}};
  for (const auto& c : cases) {
    TBlowfish cipher;
    cipher.BlowfishInit(Key, nullptr, c.asked);
    EXPECT_EQ(cipher.Rounds(), c.used) << c.asked;
    std::uint32_t left = 0x01020304, right = 0x05060708;
    cipher.BlowfishEncryptBlock(right, left);
    cipher.BlowfishDecryptBlock(right, left);
    EXPECT_EQ(left, 0x01020304u);
    EXPECT_EQ(right, 0x05060708u);
  }
}

TEST(Blowfish, OwnTableAndBadKeys) {
  TBlowfish::TTable table{};
  // The product is cut to 32 bits, which gives a repeatable table unlike the built-in one.
  for (std::size_t k = 0; k < table.size(); ++k) table[k] = static_cast<std::uint32_t>(k * 2654435761u);
  TBlowfish own, published;
  ASSERT_TRUE(own.BlowfishInit(Key, &table));
  ASSERT_TRUE(published.BlowfishSetKey16(Key));
  std::uint32_t l1 = 1, r1 = 2, l2 = 1, r2 = 2;
  own.BlowfishEncryptBlock(r1, l1);
  published.BlowfishEncryptBlock(r2, l2);
  EXPECT_NE(l1, l2);
  // The accepted key length ends at 255 bytes; none at all and 256 are refused.
  EXPECT_FALSE(own.BlowfishInit(Bytes{}));
  EXPECT_FALSE(own.BlowfishInit(Bytes(256, 1)));
  EXPECT_TRUE(own.BlowfishInit(Bytes(255, 1)));
  EXPECT_FALSE(own.BlowfishSetKey16(WeakKey));
}

Bytes SenderStream(const std::string& text, std::size_t blocks, std::uint8_t tail = 0) {
  return BlowfishSenderStream(Bytes(text.begin(), text.end()), Key, blocks, tail);
}

TEST(Blowfish, StreamDropsTheFiller) {
  Bytes eight = SenderStream("abcd", 1);  // three filler bytes, then 3
  ASSERT_TRUE(BlowfishDecryptStream(eight, Key));
  EXPECT_EQ(eight, (Bytes{'a', 'b', 'c', 'd'}));

  // 23 data bytes in 32 leave 8 filler bytes plus the count, so the filler may be longer than the
  // last block.
  Bytes longer = SenderStream("Programmdaten des Tages", 4);
  ASSERT_TRUE(BlowfishDecryptStream(longer, Key));
  EXPECT_EQ(std::string(longer.begin(), longer.end()), "Programmdaten des Tages");
}

TEST(Blowfish, ThirteenBytesKeepTheirTail) {
  // One enciphered block is followed by five plain bytes. Deciphering stops at the last whole
  // block, but the count is still read from the very last byte: 2 filler bytes and the count go,
  // leaving 13 - 3 = 10.
  Bytes stream = SenderStream("", 1);
  const Bytes tail = {'v', 'w', 'x', 'y', 2};
  stream.insert(stream.end(), tail.begin(), tail.end());
  ASSERT_TRUE(BlowfishDecryptStream(stream, Key));
  ASSERT_EQ(stream.size(), 10u);
  EXPECT_EQ(Bytes(stream.begin() + 8, stream.end()), (Bytes{'v', 'w'}));
}

TEST(Blowfish, StreamFailures) {
  Bytes empty;
  EXPECT_FALSE(BlowfishDecryptStream(empty, Key));

  Bytes weak = SenderStream("abc", 1);
  // A refused key must leave the stream untouched, so the caller still holds the received bytes.
  const Bytes stored = weak;
  EXPECT_FALSE(BlowfishDecryptStream(weak, WeakKey));
  EXPECT_EQ(weak, stored);

  // A count of 200 cannot fit into 8 bytes. This is found only after deciphering, and the stream
  // comes back empty along with the false.
  Bytes overlong = SenderStream("abc", 1, 200);
  EXPECT_FALSE(BlowfishDecryptStream(overlong, Key));
  EXPECT_TRUE(overlong.empty());

  // Seven filler bytes and the count use up the block exactly: a valid stream with no data, told
  // from the failure above only by the result.
  Bytes exact = SenderStream("", 1, 7);  // everything before the count is filler
  EXPECT_TRUE(BlowfishDecryptStream(exact, Key));
  EXPECT_TRUE(exact.empty());
}

}  // namespace
}  // namespace qv
