/*
 * Compares formatted texts with the German forms for one fixed moment, then checks weekdays around
 * day 0 and a value out of range. The moment has a one-digit day, month, hour, minute and second,
 * so padded and plain forms differ.
 */
#include "foundation/time/format_date_time.h"

#include "foundation/time/date_time_utils.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qv {
namespace {

TEST(FormatDateTimeTest, SpecifiersGiveTheGermanForms) {
  // Tuesday 5 March 2024, 07:04:09.250
  const TDateTime value = EncodeDate(2024, 3, 5) + EncodeTime(7, 4, 9, 250);
  const struct {
    const char* format;
    const char* text;
  } cases[] = {
      {"hh:nn", "07:04"},
      {"hh\":\"nn", "07:04"},
      {"h:n:s", "7:4:9"},
      {"HH:mm", "07:04"},  // minutes right after an hour
      {"dd.mm.yyyy", "05.03.2024"},
      {"d/m/yy", "5.3.24"},
      {"ddd", "Di"},
      {"dddd", "Dienstag"},
      {"ddddd", "05.03.2024"},
      {"mmm mmmm", "Mrz März"},
      {"zzz", "250"},
      {"'um' hh 'Uhr'", "um 07 Uhr"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.format, value), c.text) << c.format;
  EXPECT_EQ(FormatDateTime("ddd", EncodeDate(2024, 3, 10)), "So");
  // Day 0 and the day before it, where the day number turns negative.
  EXPECT_EQ(FormatDateTime("ddd", EncodeDate(1899, 12, 30)), "Sa");
  EXPECT_EQ(FormatDateTime("ddd", EncodeDate(1899, 12, 29)), "Fr");
}

TEST(FormatDateTimeTest, AValueOutsideTheDateRangeThrows) {
  // The format asks for the time only, but the date is decoded as well, so the value is still
  // refused.
  EXPECT_THROW(FormatDateTime("hh:nn", 1e12), std::invalid_argument);
}

}  // namespace
}  // namespace qv
