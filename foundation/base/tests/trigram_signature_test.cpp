#include "foundation/base/trigram_signature.h"

#include <gtest/gtest.h>

#include <string>

namespace qv {
namespace {

// Every part of a text is covered, at every place of texts of every length, the last sequence
// included; words shorter than a sequence need nothing.
TEST(TrigramSignature, CoversEveryPartOfItsText) {
  for (std::size_t size = 0; size < 40; ++size) {
    std::string text;
    for (std::size_t k = 0; k < size; ++k) text += static_cast<char>('A' + (k * 7) % 26);
    const TTrigramSignature signature(text);
    for (std::size_t from = 0; from <= size; ++from)
      for (std::size_t length = 0; from + length <= size; ++length)
        EXPECT_TRUE(signature.Covers(TTrigramSignature(text.substr(from, length)))) << text << " at " << from;
  }
  EXPECT_EQ(TTrigramSignature("AB"), TTrigramSignature());
  EXPECT_TRUE(TTrigramSignature().Covers(TTrigramSignature("")));
}

TEST(TrigramSignature, RulesOutWhatTheTextLacks) {
  const TTrigramSignature signature("KRIMI AM ABEND");
  EXPECT_FALSE(signature.Covers(TTrigramSignature("TATORT")));
  EXPECT_FALSE(TTrigramSignature().Covers(TTrigramSignature("ABC")));
  EXPECT_TRUE(TTrigramSignature::Unknown().Covers(TTrigramSignature("TATORT KRIMI")));
  TTrigramSignature both("TATORT");
  both.Add("KRIMI");
  EXPECT_TRUE(both.Covers(TTrigramSignature("TATORT")));
  EXPECT_TRUE(both.Covers(TTrigramSignature("RIM")));
  EXPECT_FALSE(both.Covers(TTrigramSignature("TATORT KRIMI")));
}

}  // namespace
}  // namespace qv
