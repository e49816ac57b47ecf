/*
 * Checks the PC1 string and stream functions against fixed vectors, by round trips and at the
 * edges of key and input length. Encryption turns each byte into two letters from a..p, and
 * decryption with the same key must bring the bytes back. Key wraps raw bytes, so "\xFC" in a key
 * or text stands for one byte.
 */
#include "foundation/codecs/pc1.h"

#include <gtest/gtest.h>

#include <random>

namespace qv {
namespace {

TCodePageBytes Key(const std::string& bytes) { return TCodePageBytes::FromBytes(bytes); }

// Vectors of the published PC1 128-bit code (computed with a plain transcription of it).
TEST(PC1, KnownLetterTexts) {
  const struct {
    std::string text, key, letters;
  } cases[] = {
      {"Hallo Welt", "~8&k", "jcjhijnjjdaiefggkjge"},
      {"Quorvane 4.21 Programmf\xFChrer", "0123456789abcdef",
       "mpfbilkhfnaemoknopeihofpihpjjfelioblpccadmilfojdilfjbgoa"},
      {"A", "x", "ff"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PC1EncryptString(c.text, Key(c.key)), c.letters) << c.text;
    EXPECT_EQ(PC1DecryptString(c.letters, Key(c.key)), c.text) << c.text;
  }
}

TEST(PC1, RoundTripGivesTwoLettersAThroughPPerByte) {
  // The fixed seed gives the same bytes on each run. Each value is cut to its low byte, so NUL and
  // bytes above 0x7F can occur in the text.
  std::mt19937 random(7);
  for (std::size_t size : {1u, 2u, 15u, 16u, 17u, 1000u}) {
    std::string text(size, '\0');
    for (auto& ch : text) ch = static_cast<char>(random());
    const std::string letters = PC1EncryptString(text, Key("Schl\xFCssel"));
    ASSERT_EQ(letters.size(), 2 * size);
    EXPECT_EQ(letters.find_first_not_of("abcdefghijklmnop"), std::string::npos);
    EXPECT_EQ(PC1DecryptString(letters, Key("Schl\xFCssel")), text);
  }
}

TEST(PC1, KeyLengthsAndEmptyInput) {
  const struct {
    std::string text, key;
    bool works;
  } cases[] = {
      {"abc", "k", true},
      {"abc", "0123456789abcdef", true},
      {"abc", "0123456789abcdefg", false},
      {"abc", "", false},
      {"", "key", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(!PC1EncryptString(c.text, Key(c.key)).empty(), c.works);
    // The letters are fixed here, so only the key decides: the case with empty text and key "key"
    // still decrypts, while 0 or 17 key bytes give an empty string.
    EXPECT_EQ(!PC1DecryptString("abcdef", Key(c.key)).empty(), !c.key.empty() && c.key.size() <= 16);
    std::vector<std::uint8_t> stream(c.text.begin(), c.text.end());
    // A refused call must leave the caller's buffer as it was, hence the copy to compare with.
    const auto before = stream;
    EXPECT_EQ(PC1EncryptStream(stream, Key(c.key)), c.works);
    if (!c.works) {
      EXPECT_EQ(stream, before);
    }
  }
}

TEST(PC1, OddLetterTextAndForeignLetters) {
  const std::string letters = PC1EncryptString("xyz", Key("key"));
  // Three bytes give six letters; the "c" is a seventh without a partner and adds no byte.
  EXPECT_EQ(PC1DecryptString(letters + "c", Key("key")), "xyz");
  // A letter outside a..p counts as nibble 0, as "a" does.
  std::string foreign = letters;
  foreign[0] = 'z';
  std::string zero = letters;
  zero[0] = 'a';
  EXPECT_EQ(PC1DecryptString(foreign, Key("key")), PC1DecryptString(zero, Key("key")));
}

}  // namespace
}  // namespace qv
