#include "platform/core/stored_text.h"

#include <gtest/gtest.h>

#include <string>

namespace qv {
namespace {

TEST(StoredText, CodePageFormWhereItHoldsTheTextExactFormElsewhere) {
  struct Case {
    std::string text;
    std::string stored;
  };
  const Case cases[] = {
      {"", ""},
      {"/home/anna/Bl\xC3\xA4tter.skn", "/home/anna/Bl\xE4tter.skn"},
      {"Preis \xE2\x82\xAC 5", "Preis \x80 5"},  // the euro sign is in the code page
      {"/home/\xC5\x82ukasz/skin", "\xEF\xBB\xBF/home/\xC5\x82ukasz/skin"},
      {"\xE6\x97\xA5\xE6\x9C\xAC", "\xEF\xBB\xBF\xE6\x97\xA5\xE6\x9C\xAC"},
      // Not UTF-8 at all: kept byte for byte.
      {"bad \xFF byte", "\xEF\xBB\xBF" "bad \xFF byte"},
      // A code-page text that would read as the mark is stored exactly too.
      {"\xC3\xAF\xC2\xBB\xC2\xBF!", "\xEF\xBB\xBF\xC3\xAF\xC2\xBB\xC2\xBF!"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToStoredText(c.text), c.stored) << c.text;
    EXPECT_EQ(FromStoredText(c.stored), c.text) << c.text;
  }
}

TEST(StoredText, OlderFilesReadAsCodePage) {
  EXPECT_EQ(FromStoredText("M\xFCnchen"), "M\xC3\xBCnchen");
  EXPECT_EQ(FromStoredText("/home/?ukasz"), "/home/?ukasz");
}

TEST(StoredText, CodePageHolds) {
  EXPECT_TRUE(CodePageHolds("Schl\xC3\xBCssel \xE2\x82\xAC"));
  EXPECT_TRUE(CodePageHolds("?"));
  EXPECT_FALSE(CodePageHolds("\xC5\x82"));
  EXPECT_FALSE(CodePageHolds("\xFF"));
}

}  // namespace
}  // namespace qv
