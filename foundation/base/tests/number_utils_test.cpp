/*
 * Checks number formatting and parsing against explicit locale formats, so that the results do not
 * depend on the machine, along with clamping, rounding to steps and byte sizes. The parsers differ
 * in strictness: the any-separator variants also accept group separators and blanks, while
 * TryStrToFloat takes only the decimal separator of the given format.
 */
#include "foundation/base/number_utils.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace qv {
namespace {

// The decimal separator comes first, then the one between groups of digits.
const TNumberFormat German{",", "."};
const TNumberFormat English{".", ","};
// This separator is three bytes long in UTF-8, so grouping must not assume a single character.
const TNumberFormat Swiss{".", "\xE2\x80\x99"};  // right single quotation mark

TEST(NumberUtils, IntToStrGroupedPerLocale) {
  // At most two separators are set, counted from the right: 1234567890 keeps 1234 as its first
  // group. The minus sign is no digit, so -123456 gets no separator behind it.
  const std::vector<std::pair<std::int64_t, std::string>> german = {
      {0, "0"},           {999, "999"},        {1234, "1.234"},           {123456, "123.456"},
      {1234567, "1.234.567"}, {1234567890, "1234.567.890"}, {-1234, "-1.234"}, {-123456, "-123.456"},
      {INT_MIN, "-2147.483.648"}, {5000000000, "5000.000.000"}};  // a run's byte total beyond 2^31
  for (const auto& [value, text] : german) EXPECT_EQ(IntToStrGrouped(value, German), text) << value;
  EXPECT_EQ(IntToStrGrouped(1234567, English), "1,234,567");
  // The literals are split because a hexadecimal escape would otherwise swallow the digits that
  // follow.
  EXPECT_EQ(IntToStrGrouped(1234567, Swiss), "1\xE2\x80\x99" "234\xE2\x80\x99" "567");
}

TEST(NumberUtils, StrToFloatAnySeparatorPerLocale) {
  struct Case {
    const char* text;
    double german;
    double english;
  };
  // The dot is read as a decimal separator under both formats, a lone comma only under the German
  // one. With both present, as in "1,234.5", the comma can separate groups. Text that is not a
  // number as a whole, such as "5 kg", gives 0.
  const std::vector<Case> cases = {
      {"1,234.5", 1234.5, 1234.5}, {"1.234,5", 1234.5, 0},   {"12 000.5", 12000.5, 12000.5},
      {"", 0, 0},                  {"3.25", 3.25, 3.25},     {"3,25", 3.25, 0},
      {"-0.5", -0.5, -0.5},        {"+2", 2, 2},             {"1e3", 1000, 1000},
      {"abc", 0, 0},               {"1,2,3", 0, 0},          {"inf", 0, 0},
      {"-nan", 0, 0},              {"--1", 0, 0},            {"5 kg", 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(StrToFloatAnySeparator(c.text, German), c.german) << c.text;
    EXPECT_DOUBLE_EQ(StrToFloatAnySeparator(c.text, English), c.english) << c.text;
  }
  // The value 7 tells a failure, which leaves it alone, from a successfully read 0.
  double value = 7;
  EXPECT_FALSE(TryStrToFloatAnySeparator("abc", value, German));
  EXPECT_FALSE(TryStrToFloatAnySeparator("", value, German));
  EXPECT_EQ(value, 7) << "untouched on failure";
  EXPECT_TRUE(TryStrToFloatAnySeparator("0", value, German));
  EXPECT_EQ(value, 0);
}

TEST(NumberUtils, TryStrToFloatTakesOnlyTheLocalesSeparator) {
  double value = 0;
  EXPECT_TRUE(TryStrToFloat("2,5", value, German));
  EXPECT_DOUBLE_EQ(value, 2.5);
  EXPECT_FALSE(TryStrToFloat("2.5", value, German)) << "not the German decimal separator";
  EXPECT_TRUE(TryStrToFloat("2.5", value, English));
  EXPECT_FALSE(TryStrToFloat("2,5", value, English));
  EXPECT_FALSE(TryStrToFloat(" 2", value, English));
}

TEST(NumberUtils, ClampingAndSteps) {
  EXPECT_EQ(ClampInt(5, 0, 10), 5);
  EXPECT_EQ(ClampInt(-1, 0, 10), 0);
  EXPECT_EQ(ClampInt(11, 0, 10), 10);
  // Min above Max: Min below Min, Max otherwise.
  EXPECT_EQ(ClampInt(3, 5, 1), 5);
  EXPECT_EQ(ClampInt(7, 5, 1), 1);
  EXPECT_EQ(IntMax(-2, 3), 3);
  EXPECT_EQ(IntMin(-2, 3), -2);

  // Each entry holds value, step and result. 17 falls to 15, but -7 gives 0 rather than -10, and a
  // step of zero or less also gives 0.
  const std::vector<std::tuple<int, int, int>> steps = {
      {17, 5, 15}, {15, 5, 15}, {4, 5, 0}, {-7, 5, 0}, {100, 1, 100}, {9, 0, 0}, {9, -3, 0}};
  for (const auto& [value, step, result] : steps) EXPECT_EQ(RoundDownToStep(value, step), result) << value << "/" << step;
}

TEST(NumberUtils, ReadableBytesInTheLargestUnit) {
  // Sizes below 1024 have no decimals. 1536 / 1024 gives 1,5 KB, and terabytes are the largest
  // unit, so 5 * 2^50 bytes read as 5120,0 TB.
  const std::vector<std::pair<std::int64_t, std::string>> cases = {
      {0, "0 B"},          {1023, "1023 B"},          {1024, "1,0 KB"},
      {1536, "1,5 KB"},    {123945779, "118,2 MB"},   {std::int64_t{3} << 40, "3,0 TB"},
      {std::int64_t{5} << 50, "5120,0 TB"}};
  for (const auto& [bytes, text] : cases) EXPECT_EQ(ReadableBytes(bytes, German), text) << bytes;
  EXPECT_EQ(ReadableBytes(1536, English), "1.5 KB");
}

// The user's format depends on the system, so only the presence of a separator can be checked.
TEST(NumberUtils, UserFormatHasADecimalSeparator) {
  EXPECT_FALSE(UserNumberFormat().DecimalSeparator.empty());
}

}  // namespace
}  // namespace qv
