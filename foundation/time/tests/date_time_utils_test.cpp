/*
 * Checks the calendar and clock arithmetic at the edges where it is easiest to break: the first
 * and last valid dates, leap years, values before day 0, carries in both directions and damaged
 * edit text. Most tests run a table of cases through one function and build the expected values
 * with EncodeDate and EncodeTime, so the first test, which pins those two to plain day numbers,
 * underpins the others.
 */
#include "foundation/time/date_time_utils.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qv {
namespace {

constexpr double Minute = 1.0 / 1440;

TEST(DateTimeUtils, EncodesAndDecodesThePlatformsDayNumbers) {
  EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
  EXPECT_EQ(EncodeDate(1970, 1, 1), UnixEpochAsDateTime);
  EXPECT_EQ(EncodeDate(2024, 2, 29), 45351);
  EXPECT_EQ(EncodeDate(1, 1, 1), -693593);
  EXPECT_EQ(EncodeDate(9999, 12, 31), 2958465);
  EXPECT_EQ(DecodeDate(45351.75), (TDateParts{2024, 2, 29}));
  // Values are linear, so -1.25 is day -2 plus 0.75, which is 18:00 on 28 December and not a time
  // on the 29th.
  EXPECT_EQ(DecodeDate(-1.25), (TDateParts{1899, 12, 28}));
  EXPECT_EQ(DecodeTime(45351 + EncodeTime(13, 14, 15, 16)), (TTimeParts{13, 14, 15, 16}));
  // Less than a microsecond before midnight, so rounding to the nearest millisecond reaches the
  // next day's 00:00 and must not yield 24:00 or 23:59:59.999.
  EXPECT_EQ(DecodeTime(0.99999999999), (TTimeParts{0, 0, 0, 0}));
  EXPECT_THROW(EncodeDate(2023, 2, 29), std::invalid_argument);
  EXPECT_THROW(EncodeDate(10000, 1, 1), std::invalid_argument);
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), std::invalid_argument);
  EXPECT_THROW(EncodeTime(0, 0, 0, -1), std::invalid_argument);
}

TEST(DateTimeUtils, ValidityOfDates) {
  EXPECT_EQ(DaysInMonth(2024, 2), 29);
  // 1900 is divisible by 100 but not by 400, so it is no leap year; 2000 is divisible by 400 and
  // is one.
  EXPECT_EQ(DaysInMonth(1900, 2), 28);
  EXPECT_EQ(DaysInMonth(2000, 2), 29);
  EXPECT_EQ(DaysInMonth(2023, 4), 30);
  EXPECT_EQ(DaysInMonth(2023, 13), 0);
  EXPECT_TRUE(IsValidDate(9999, 12, 31));
  EXPECT_FALSE(IsValidDate(0, 1, 1));
  EXPECT_FALSE(IsValidDate(2023, 0, 1));
  EXPECT_FALSE(IsValidDate(2023, 6, 31));
  EXPECT_TRUE(DateIsValid(45351.5));
  // One day beyond each end of the range that EncodeDate covers: the answer has to be false, not
  // an exception.
  EXPECT_FALSE(DateIsValid(2958466));
  EXPECT_FALSE(DateIsValid(-693594));
}

TEST(DateTimeUtils, EncodeTimeWrappedCarriesBothWays) {
  struct Case {
    int h, m, s, ms;
    double expected;
  };
  // Negative totals round down to whole days: -25 hours is -2 days plus 23 hours. In the last case
  // 59 s and 1500 ms make 60.5 s, so the carry passes through the seconds into the minutes.
  for (const Case& c : {Case{25, 0, 0, 0, 1 + 1.0 / 24}, Case{0, -1, 0, 0, -1 + EncodeTime(23, 59, 0, 0)},
                        Case{0, 0, 90, 0, EncodeTime(0, 1, 30, 0)}, Case{0, 0, -1, 0, -1 + EncodeTime(23, 59, 59, 0)},
                        Case{-25, 0, 0, 0, -2 + EncodeTime(23, 0, 0, 0)}, Case{1, 70, 0, 0, EncodeTime(2, 10, 0, 0)},
                        Case{0, 0, 59, 1500, EncodeTime(0, 1, 0, 500)}}) {
    // The tolerance of 1e-9 day is just under 0.1 ms, well below the millisecond being tested.
    EXPECT_NEAR(EncodeTimeWrappedMs(c.h, c.m, c.s, c.ms), c.expected, 1e-9) << c.h << ":" << c.m << ":" << c.s;
  }
  EXPECT_EQ(EncodeTimeWrapped(25, 0, 0), EncodeTimeWrappedMs(25, 0, 0, 0));
  EXPECT_THROW(EncodeTimeWrappedMs(0, 0, 0, -1), std::invalid_argument);
}

TEST(DateTimeUtils, IncDateYMD) {
  struct Case {
    int y, m, d;
    TDateParts from, to;
  };
  // A missing day rolls over by the excess: 31 February 2024 is two days past the 29th, so 2
  // March, and 29 February 2025 becomes 1 March. Months cross years both ways: 14 months after
  // November 2023 is January 2025.
  for (const Case& c : {Case{0, 1, 0, {2024, 1, 31}, {2024, 3, 2}}, Case{0, -1, 0, {2024, 1, 15}, {2023, 12, 15}},
                        Case{0, 0, -1, {2024, 3, 1}, {2024, 2, 29}}, Case{1, 0, 0, {2024, 2, 29}, {2025, 3, 1}},
                        Case{0, 14, 0, {2023, 11, 30}, {2025, 1, 30}}, Case{0, -13, 0, {2024, 1, 10}, {2022, 12, 10}},
                        Case{0, 0, 366, {2024, 1, 1}, {2025, 1, 1}}, Case{0, 0, -60, {2024, 3, 1}, {2024, 1, 1}}}) {
    // The added 18:00 has to vanish from the result, which is compared with a whole day number.
    const TDateTime from = EncodeDate(c.from.Year, c.from.Month, c.from.Day) + 0.75;
    EXPECT_EQ(IncDateYMD(c.y, c.m, c.d, from), EncodeDate(c.to.Year, c.to.Month, c.to.Day))
        << c.from.Year << "-" << c.from.Month << "-" << c.from.Day << " +" << c.y << "/" << c.m << "/" << c.d;
  }
  EXPECT_THROW(IncDateYMD(8000, 0, 0, EncodeDate(2024, 1, 1)), std::invalid_argument);
}

TEST(DateTimeUtils, MinutesDiffAndDurationText) {
  const TDateTime day = EncodeDate(2024, 5, 1);
  EXPECT_EQ(MinutesDiff(day + 10.0 / 24, day + 11.5 / 24), 90);
  EXPECT_EQ(MinutesDiff(day + 11.5 / 24, day + 10.0 / 24), -90);
  EXPECT_EQ(MinutesDiff(day + 1.25, day), -1800);
  EXPECT_EQ(MinutesDiff(day, day + 59.0 / 86400), 0);
  EXPECT_EQ(MinutesDiff(day, day + 3 * Minute + 59.0 / 86400), 3);
  EXPECT_EQ(FormatDurationText(1.5), "  1 d  12 h   0 min   0 sec");
  // The 600 ms are cut off, not rounded up to 6 seconds.
  EXPECT_EQ(FormatDurationText(12 + EncodeTime(3, 4, 5, 600)), " 12 d   3 h   4 min   5 sec");
}

TEST(DateTimeUtils, ReadMaskEditTimeRepairsTheText) {
  struct Case {
    const char* typed;
    const char* repaired;
    int hour, minute;
  };
  for (const Case& c : {Case{"12:34", "12:34", 12, 34}, Case{"_9:15", "09:15", 9, 15}, Case{"7_:00", "00:00", 0, 0},
                        Case{"29:45", "23:45", 23, 45}, Case{"18:75", "18:55", 18, 55},
                        Case{"1_:__", "10:00", 10, 0}, Case{"__:__", "00:00", 0, 0}}) {
    // A fresh copy for each case, because the function rewrites the text it is given; both the
    // returned time and the repaired text are checked.
    std::string text = c.typed;
    EXPECT_NEAR(ReadMaskEditTime(text), EncodeTime(c.hour, c.minute, 0, 0), 1e-12) << c.typed;
    EXPECT_EQ(text, c.repaired);
  }
  // Repair covers blanks and digits that are too large; missing or extra fields and letters still
  // throw.
  for (const char* bad : {"", "12", "ab:cd", "1:2:3:4"}) {
    std::string text = bad;
    EXPECT_THROW(ReadMaskEditTime(text), std::invalid_argument) << bad;
  }
}

}  // namespace
}  // namespace qv
