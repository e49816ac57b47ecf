#include "platform/core/text.h"

#include <gtest/gtest.h>

#include <string>

namespace qv {
namespace {

std::string AllBytes() {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  return bytes;
}

TEST(Text, EveryCodePageByteRoundTrips) {
  const std::string bytes = AllBytes();
  const std::string utf8 = Win1252ToUtf8(bytes);
  EXPECT_TRUE(IsValidUtf8(utf8));
  EXPECT_EQ(Utf8Length(utf8), 256u);
  EXPECT_EQ(Utf8ToWin1252(utf8), bytes);
  // Loaded texts stay in memory: no room beyond the text, however many characters grew.
  EXPECT_EQ(utf8.capacity(), utf8.size());
}

// The conversion takes ASCII eight bytes at a time: a code-page character at every place of
// those words, and in the bytes after the last whole word, converts alike and sizes exactly.
TEST(Text, CodePageCharactersAtEveryPlaceOfAWord) {
  for (const char high : {'\x80', '\x81', '\x9F', '\xA0', '\xE4', '\xFF'}) {
    for (std::size_t at = 0; at < 21; ++at) {
      std::string bytes(21, 'a');
      bytes[at] = high;
      bytes[20 - at] = '\xDF';
      SCOPED_TRACE(std::to_string(static_cast<unsigned char>(high)) + " at " + std::to_string(at));
      const std::string utf8 = Win1252ToUtf8(bytes);
      EXPECT_TRUE(IsValidUtf8(utf8));
      EXPECT_EQ(Utf8Length(utf8), bytes.size());
      EXPECT_EQ(Utf8ToWin1252(utf8), bytes);
      EXPECT_EQ(utf8.capacity(), utf8.size());
    }
  }
}

// Behind the first code-page character the rest goes by words as well: every byte at every
// place of it, among ASCII or among other characters, converts as it does on its own.
TEST(Text, EveryByteAtEveryPlaceBehindTheFirstCharacter) {
  for (const char filler : {'a', '\xE4', '\x80'}) {
    for (int byte = 0; byte < 256; ++byte) {
      for (std::size_t at = 1; at < 30; ++at) {
        std::string bytes(30, filler);
        bytes[0] = '\xDF';
        bytes[at] = static_cast<char>(byte);
        std::string expected;
        for (const char c : bytes) expected += Win1252ToUtf8(std::string(1, c));
        const std::string utf8 = Win1252ToUtf8(bytes);
        ASSERT_EQ(utf8, expected) << "byte " << byte << " at " << at << " among " << int(filler);
        ASSERT_EQ(utf8.capacity(), utf8.size());
      }
    }
  }
}

TEST(Text, CodePageCharacters) {
  struct Case {
    std::string win1252;
    std::string utf8;
  };
  const Case cases[] = {
      {"\x80", "\u20AC"},            // euro sign
      {"\x9F", "\u0178"},            // Y with diaeresis
      {"\x81", "\u0081"},            // unassigned byte: C1 control
      {"\x8D\x8F\x90\x9D", "\u008D\u008F\u0090\u009D"},
      {"\xE4\xF6\xFC\xDF", "\u00E4\u00F6\u00FC\u00DF"},  // umlauts and sharp s
      {"\xA0", "\u00A0"},
      {"abc", "abc"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Win1252ToUtf8(c.win1252), c.utf8);
    EXPECT_EQ(Utf8ToWin1252(c.utf8), c.win1252);
  }
}

TEST(Text, UnmappableAndMalformedUtf8BecomeQuestionMarks) {
  struct Case {
    std::string utf8;
    std::string win1252;
    bool valid;
  };
  const Case cases[] = {
      {"a\u4E2Db", "a?b", true},           // no code-page form
      {"\U0001F600", "?", true},           // outside the basic plane
      {"\u0080", "?", true},               // a C1 control the code page does not give back
      {"x\xC3", "x?", false},              // truncated sequence
      {"\x80\xBF", "??", false},           // stray continuation bytes
      {"\xC0\xAF", "??", false},           // overlong slash
      {"\xED\xA0\x80", "???", false},      // surrogate
      {"\xF4\x90\x80\x80", "????", false}, // above U+10FFFF
      {"\xE2\x82z", "??z", false},         // sequence broken by an ASCII byte
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToWin1252(c.utf8), c.win1252) << c.utf8;
    EXPECT_EQ(IsValidUtf8(c.utf8), c.valid) << c.utf8;
  }
}

TEST(Text, CutsAtCharactersNeverInsideASequence) {
  const std::string title = "Grüße aus Köln";  // 14 characters, 17 bytes
  EXPECT_EQ(Utf8Length(title), 14u);
  EXPECT_EQ(Utf8Left(title, 3), "Grü");
  EXPECT_EQ(Utf8Left(title, 4), "Grüß");
  EXPECT_EQ(Utf8Left(title, 0), "");
  EXPECT_EQ(Utf8Left(title, 14), title);
  EXPECT_EQ(Utf8Left(title, 100), title);
  EXPECT_EQ(Utf8ByteOffset(title, 3), 4u);
  EXPECT_EQ(Utf8ByteOffset(title, 100), title.size());
  // Cutting and converting agree: N characters are N code-page bytes.
  EXPECT_EQ(Utf8ToWin1252(Utf8Left(title, 5)), Utf8ToWin1252(title).substr(0, 5));
}

TEST(Text, MalformedBytesCountAsOneCharacterEach) {
  const std::string text = "\xC3z\x80\xE2\x82\xAC";  // broken lead, z, stray byte, euro sign
  EXPECT_EQ(Utf8Length(text), 4u);
  EXPECT_EQ(Utf8Left(text, 3), "\xC3z\x80");
  EXPECT_EQ(Utf8Left(text, 4), text);
}

}  // namespace
}  // namespace qv
