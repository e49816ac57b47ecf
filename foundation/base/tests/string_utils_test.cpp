/*
 * Checks the helpers that trim, replace, filter and compare UTF-8 text, with emphasis on which
 * characters each one touches.
 */
#include "foundation/base/string_utils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

TEST(StringUtils, TrimsBlanksOnlyOrAllWhiteSpace) {
  EXPECT_EQ(TrimBlanks("  a\tb  "), "a\tb");
  EXPECT_EQ(TrimBlanks("\t a \n"), "\t a \n");
  EXPECT_EQ(TrimBlanks("   "), "");
  EXPECT_EQ(Trim("\t a b\r\n"), "a b");
  EXPECT_EQ(RemoveBlanks(" 12 000,5 \t"), "12000,5\t");
}

TEST(StringUtils, ReplaceAllReplacesEveryOccurrenceOnce) {
  EXPECT_EQ(ReplaceAll("Akte X ... und ...mehr...", "...", ""), "Akte X  und mehr");
  // The first two of three blanks become one and the third stays, so two remain.
  EXPECT_EQ(ReplaceAll("a   b", "  ", " "), "a  b") << "replacements are not searched again";
  EXPECT_EQ(ReplaceAll("a b", " ", "+ +"), "a+ +b");
  EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
}

TEST(StringUtils, UpperAlphaNumOnly) {
  // Accented letters and the sharp s are dropped, not replaced by plain ones.
  EXPECT_EQ(UpperAlphaNumOnly("Caf\xC3\xA9-Bar 24 Stra\xC3\x9F" "e!"), "CAFBAR24STRAE");
}

TEST(StringUtils, SanitizeTitleTextKeepsLettersDigitsBlanksAmpersandDashAndUmlauts) {
  // Here the sharp s becomes ss and German umlauts stay, while other non-ASCII characters vanish
  // and leave the blanks around them, as in "Caf  5".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Tatort!", "Tatort"},
      {"  Stra\xC3\x9F" "e & Co. - Teil 2 ", "Strasse & Co - Teil 2"},
      {"\xC3\x84rger \xC3\x9C" "bel \xC3\x96l \xC3\xA4\xC3\xB6\xC3\xBC", "\xC3\x84rger \xC3\x9C" "bel \xC3\x96l \xC3\xA4\xC3\xB6\xC3\xBC"},
      {"Caf\xC3\xA9 \xE2\x82\xAC 5", "Caf  5"},
      {"a\"b;$(rm -rf) `x` | y", "abrm -rf x  y"},
      {"\t", ""},
  };
  for (const auto& [title, sanitized] : cases) EXPECT_EQ(SanitizeTitleText(title), sanitized) << title;
}

TEST(StringUtils, SameTextIgnoresTheCaseOfAsciiLetters) {
  EXPECT_TRUE(SameText("ColFace", "COLFACE"));
  EXPECT_TRUE(SameText("", ""));
  EXPECT_FALSE(SameText("ColFace", "ColFac"));
  // These brackets differ by 32, like a letter's two cases, so folding by that bit alone would
  // match them.
  EXPECT_FALSE(SameText("a[", "A{")) << "only letters fold";
}

}  // namespace
}  // namespace qv
