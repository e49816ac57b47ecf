/*
 * Checks the conversions between the program's values and the service's texts and numbers: dates
 * sent, dates read from the archive, broadcast numbers and error codes. Each test runs literal
 * inputs through one free function, without a recorder or a service.
 */
#include "recording/onlinerec/save_tv_formats.h"

#include <gtest/gtest.h>

#include "foundation/time/date_time_utils.h"

namespace qv {
namespace {

TDateTime At(int year, int month, int day, int hour, int minute) {
  return EncodeDate(year, month, day) + EncodeTime(hour, minute, 0, 0);
}

// Day and minute keep two digits: 5 March 09:05 gives "3-05 9:05", and midnight keeps a single 0
// for the hour.
TEST(SaveTVFormats, GatewayDatesDropTheLeadingZeroOfMonthAndHourOnly) {
  struct TCase {
    TDateTime value;
    const char* text;
  };
  for (const TCase& c : {TCase{At(2008, 3, 5, 9, 5), "2008-3-05 9:05"}, TCase{At(2026, 12, 31, 23, 59), "2026-12-31 23:59"},
                         TCase{At(2026, 1, 1, 0, 0), "2026-1-01 0:00"}})
    EXPECT_EQ(FormatGatewayDate(c.value), c.text);
}

// Shorter numbers are filled with zeros on the left before the blank goes in, so 42 becomes "000
// 0042".
TEST(SaveTVFormats, KanumHasSevenDigitsWithABlankBeforeTheFourth) {
  EXPECT_EQ(FormatKanum(1234567), "123 4567");
  EXPECT_EQ(FormatKanum(42), "000 0042");
  EXPECT_EQ(FormatKanum(0), "000 0000");
}

// The seconds may be missing and are otherwise ignored: 09:05:33 reads as 09:05. Unpadded fields,
// a missing time, 30 February and hour 24 give no value.
TEST(SaveTVFormats, ArchiveDatesAreReadAtTheirFixedPlaces) {
  EXPECT_EQ(ParseArchiveDate("2008-03-05 09:05:33"), At(2008, 3, 5, 9, 5));
  EXPECT_EQ(ParseArchiveDate("2026-12-24 20:15"), At(2026, 12, 24, 20, 15));
  for (const char* bad : {"", "2008-03-05", "2008-3-5 9:05:00", "2008-02-30 10:00:00", "2008-03-05 24:00:00",
                          "20x8-03-05 09:05:00"})
    EXPECT_FALSE(ParseArchiveDate(bad).has_value()) << bad;
}

// Several service numbers can share a code, as 337, 340 and 440 do. Numbers without an entry, such
// as 1, 444 or -3, fall back to 281005001 and so never pass as success.
TEST(SaveTVFormats, ServiceNumbersMapToProgramCodes) {
  struct TCase {
    std::int32_t number, code;
  };
  for (const TCase& c : {TCase{0, 0}, TCase{337, 281005004}, TCase{340, 281005004}, TCase{440, 281005004},
                         TCase{341, 281005043}, TCase{426, 281005022}, TCase{349, 281005007}, TCase{438, 281005013},
                         TCase{418, 281005014}, TCase{436, 281005044}, TCase{459, 281005050}, TCase{445, 281005060},
                         TCase{443, 281005012}, TCase{446, 281005042}, TCase{530, 282005000}, TCase{1, 281005001},
                         TCase{444, 281005001}, TCase{-3, 281005001}})
    EXPECT_EQ(MapServiceError(c.number), c.code) << c.number;
}

}  // namespace
}  // namespace qv
