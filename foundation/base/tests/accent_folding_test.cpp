/*
 * Checks accent folding in both directions, first for single Latin-1 characters against a table of
 * the letters that fold, then for whole UTF-8 texts. Latin1 builds the inputs and the expected
 * results, so the tests can reason in code points.
 */
#include "foundation/base/accent_folding.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace qv {
namespace {

// UTF-8 of a Latin-1 code point.
std::string Latin1(int codePoint) {
  if (codePoint < 0x80) return std::string(1, static_cast<char>(codePoint));
  // Two bytes carry the upper two and the lower six bits: 233 gives 0xC3 0xA9.
  return {static_cast<char>(0xC0 | (codePoint >> 6)), static_cast<char>(0x80 | (codePoint & 0x3F))};
}

// Small letters only; the capital of each lies 32 lower, as 201 does for 233.
const std::set<int> FoldingSmallLetters = {225, 226, 228, 231, 233, 234, 237, 238,
                                           241, 243, 244, 246, 250, 251, 252, 253};

TEST(AccentFolding, FoldsExactlyTheListedLettersOfLatin1) {
  for (int codePoint = 1; codePoint < 256; ++codePoint) {
    if (codePoint >= 0x80 && codePoint < 0xA0) continue;  // not Latin-1 characters
    const bool smallFolds = (codePoint >= 'a' && codePoint <= 'z') || FoldingSmallLetters.contains(codePoint);
    const bool capitalFolds = (codePoint >= 'A' && codePoint <= 'Z') || FoldingSmallLetters.contains(codePoint + 32);
    // A letter missing from the table must come back unchanged, so folding too much fails as well
    // as folding too little.
    EXPECT_EQ(UpperCaseAccented(Latin1(codePoint)), Latin1(smallFolds ? codePoint - 32 : codePoint)) << codePoint;
    EXPECT_EQ(LowerCaseAccented(Latin1(codePoint)), Latin1(capitalFolds ? codePoint + 32 : codePoint)) << codePoint;
  }
}

TEST(AccentFolding, EAcuteFoldsWhileEGraveAndSharpSStay) {
  EXPECT_EQ(UpperCaseAccented(Latin1(233)), Latin1(201));
  EXPECT_EQ(UpperCaseAccented(Latin1(232)), Latin1(232));
  EXPECT_EQ(UpperCaseAccented(Latin1(223)), Latin1(223));
}

TEST(AccentFolding, WorksCharacterByCharacterOnWholeTexts) {
  // The literal is split after \x9F because the "e" behind it would otherwise be read as another
  // hex digit. The euro sign and the letter after it lie outside Latin-1 and must pass through
  // unchanged.
  EXPECT_EQ(UpperCaseAccented("Caf\xC3\xA9 in M\xC3\xBCnchen, Stra\xC3\x9F" "e 5 \xE2\x82\xAC \xC5\x91"),
            "CAF\xC3\x89 IN M\xC3\x9CNCHEN, STRA\xC3\x9F" "E 5 \xE2\x82\xAC \xC5\x91");
  EXPECT_EQ(LowerCaseAccented("\xC3\x89T\xC3\x89 \xC3\x88"), "\xC3\xA9t\xC3\xA9 \xC3\x88");
  // A lone lead byte at the end and stray continuation bytes are left alone.
  EXPECT_EQ(UpperCaseAccented("a\xA9\xC3"), "A\xA9\xC3");
  EXPECT_EQ(UpperCaseAccented(""), "");
}

}  // namespace
}  // namespace qv
