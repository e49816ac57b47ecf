/*
 * Checks time zone rules in three stages: parsing the POSIX text into offsets and two change
 * rules, turning a rule into a date for a given year, and deciding from both whether a local or
 * UTC time is daylight time. The last stage relies on the first two, so a failure there is best
 * read after theirs. Berlin stands for zones whose daylight period lies within a year, Sydney for
 * those where it spans the new year, and India for zones without one.
 */
#include "foundation/time/time_zone_rule.h"

#include "foundation/time/date_time_utils.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TDateTime At(int y, int mo, int d, int h, int mi = 0) { return EncodeDate(y, mo, d) + EncodeTime(h, mi, 0, 0); }

TEST(TimeZoneRule, ParsesTheCentralEuropeanRule) {
  const auto zone = ParsePosixTimeZone("CET-1CEST,M3.5.0,M10.5.0/3");
  ASSERT_TRUE(zone);
  // The bias is what is added to local time to get UTC, so a zone one hour ahead has -60, the same
  // sign as in the POSIX text.
  EXPECT_EQ(zone->Bias, -60);
  EXPECT_EQ(zone->StandardName, "CET");
  EXPECT_EQ(zone->DaylightName, "CEST");
  EXPECT_EQ(zone->StandardBias, 0);
  // Relative to standard time, not to UTC. The text gives no offset for CEST, so it is one hour
  // ahead.
  EXPECT_EQ(zone->DaylightBias, -60);
  // Fields not named keep their defaults, which mean Sunday at 02:00; only the autumn rule states
  // its own hour.
  EXPECT_EQ(zone->DaylightDate, (TZoneRule{.Kind = TZoneRule::TKind::MonthWeekDay, .Month = 3, .Occurrence = 5}));
  EXPECT_EQ(zone->StandardDate,
            (TZoneRule{.Kind = TZoneRule::TKind::MonthWeekDay, .Month = 10, .Occurrence = 5, .Hour = 3}));
}

TEST(TimeZoneRule, ParsesOffsetsNamesAndRuleForms) {
  const auto india = ParsePosixTimeZone("IST-5:30");
  ASSERT_TRUE(india);
  EXPECT_EQ(india->Bias, -330);
  EXPECT_FALSE(HasDaylightSaving(*india));

  // Angle brackets allow digits and signs in a name. An hour of -2 counts back from midnight, to
  // 22:00 on the day before.
  const auto quoted = ParsePosixTimeZone("<-03>3<-02>,M3.5.0/-2,M10.5.0/-1");
  ASSERT_TRUE(quoted);
  EXPECT_EQ(quoted->StandardName, "-03");
  EXPECT_EQ(quoted->Bias, 180);
  EXPECT_EQ(quoted->DaylightBias, -60);
  EXPECT_EQ(quoted->DaylightDate.Hour, -2);

  const auto us = ParsePosixTimeZone("EST5EDT");  // no rules: the US rules
  ASSERT_TRUE(us);
  EXPECT_EQ(us->DaylightDate, (TZoneRule{.Kind = TZoneRule::TKind::MonthWeekDay, .Month = 3, .Occurrence = 2}));
  EXPECT_EQ(us->StandardDate, (TZoneRule{.Kind = TZoneRule::TKind::MonthWeekDay, .Month = 11, .Occurrence = 1}));

  const auto julian = ParsePosixTimeZone("XXX-2YYY-3:30,J60/1:30:15,300/-1:30");
  ASSERT_TRUE(julian);
  // 3:30 ahead of UTC less the standard 2:00 leaves 90 minutes.
  EXPECT_EQ(julian->DaylightBias, -90);
  EXPECT_EQ(julian->DaylightDate,
            (TZoneRule{.Kind = TZoneRule::TKind::JulianNoLeap, .Day = 60, .Hour = 1, .Minute = 30, .Second = 15}));
  // The sign covers the whole time, so the minutes are negative along with the hour.
  EXPECT_EQ(julian->StandardDate,
            (TZoneRule{.Kind = TZoneRule::TKind::JulianZero, .Day = 300, .Hour = -1, .Minute = -30}));

  // Both change rules are needed when one is given, names have at least three characters, and each
  // number has a limit: month 12, occurrence 5, weekday 6, "J" days from 1, hour 167. Text left
  // over after the last rule also fails.
  for (const char* bad : {"", "CE-1", "CET", "CET-25", "CET-1CEST,M3.5.0", "CET-1CEST,M13.5.0,M10.5.0",
                          "CET-1CEST,M3.6.0,M10.5.0", "CET-1CEST,M3.5.7,M10.5.0", "CET-1CEST,J0,J365",
                          "CET-1CEST,M3.5.0,M10.5.0/168", "CET-1CEST,M3.5.0,M10.5.0x", "<AB>1", "CET-1:60"}) {
    EXPECT_FALSE(ParsePosixTimeZone(bad)) << bad;
  }
}

TEST(TimeZoneRule, TransitionDates) {
  struct Case {
    TZoneRule rule;
    int year;
    TDateTime expected;
  };
  using K = TZoneRule::TKind;
  // Occurrence 5 means the last such weekday: February 2024 has a fifth Thursday, the 29th, but
  // its last Friday is the 23rd. Weekday 7 is Sunday, like 0. JulianNoLeap day 60 is 1 March in
  // any year, while JulianZero counts from 0 and includes 29 February. Hours outside the day move
  // the date, so hour 25 on 31 December is 01:00 on 1 January.
  for (const Case& c : {
           Case{{.Kind = K::MonthWeekDay, .Month = 3, .Occurrence = 5}, 2024, At(2024, 3, 31, 2)},
           Case{{.Kind = K::MonthWeekDay, .Month = 10, .Occurrence = 5, .Hour = 3}, 2024, At(2024, 10, 27, 3)},
           Case{{.Kind = K::MonthWeekDay, .Month = 3, .Occurrence = 5}, 2026, At(2026, 3, 29, 2)},
           Case{{.Kind = K::MonthWeekDay, .Month = 3, .Occurrence = 2}, 2024, At(2024, 3, 10, 2)},
           Case{{.Kind = K::MonthWeekDay, .Month = 11, .Occurrence = 1}, 2024, At(2024, 11, 3, 2)},
           Case{{.Kind = K::MonthWeekDay, .Month = 2, .Occurrence = 5, .DayOfWeek = 4}, 2024, At(2024, 2, 29, 2)},
           Case{{.Kind = K::MonthWeekDay, .Month = 2, .Occurrence = 5, .DayOfWeek = 5}, 2024, At(2024, 2, 23, 2)},
           Case{{.Kind = K::MonthWeekDay, .Month = 9, .Occurrence = 1, .DayOfWeek = 7}, 2024, At(2024, 9, 1, 2)},
           Case{{.Kind = K::JulianNoLeap, .Day = 60}, 2024, At(2024, 3, 1, 2)},
           Case{{.Kind = K::JulianNoLeap, .Day = 59}, 2024, At(2024, 2, 28, 2)},
           Case{{.Kind = K::JulianZero, .Day = 59}, 2024, At(2024, 2, 29, 2)},
           Case{{.Kind = K::JulianZero, .Day = 0, .Hour = -1, .Minute = -30}, 2024, At(2023, 12, 31, 22, 30)},
           Case{{.Kind = K::JulianNoLeap, .Day = 365, .Hour = 25}, 2023, At(2024, 1, 1, 1)},
       }) {
    EXPECT_NEAR(GetZoneTransitionDate(c.rule, c.year), c.expected, 1e-9) << c.rule.Month << "/" << c.rule.Day;
  }
}

TEST(TimeZoneRule, DaylightPeriodsByTheRulesOfTheirYear) {
  const auto cet = *ParsePosixTimeZone("CET-1CEST,M3.5.0,M10.5.0/3");
  // Each change is read on the clock in force before it: spring at 02:00 standard time and autumn
  // at 03:00 daylight time, which are both 01:00 UTC.
  EXPECT_FALSE(IsDaylightAtLocal(cet, At(2024, 3, 31, 1, 59)));
  EXPECT_TRUE(IsDaylightAtLocal(cet, At(2024, 3, 31, 2)));
  EXPECT_TRUE(IsDaylightAtLocal(cet, At(2024, 10, 27, 2, 59)));
  EXPECT_FALSE(IsDaylightAtLocal(cet, At(2024, 10, 27, 3)));
  EXPECT_FALSE(IsDaylightAtUtc(cet, At(2024, 3, 31, 0, 59)));
  EXPECT_TRUE(IsDaylightAtUtc(cet, At(2024, 3, 31, 1)));
  EXPECT_TRUE(IsDaylightAtUtc(cet, At(2024, 10, 27, 0, 59)));
  EXPECT_FALSE(IsDaylightAtUtc(cet, At(2024, 10, 27, 1)));

  // Sydney: daylight time from October to April spans the turn of the year.
  const auto sydney = *ParsePosixTimeZone("AEST-10AEDT,M10.1.0,M4.1.0/3");
  // The start date falls after the end date within one calendar year, so daylight time is the part
  // outside the two dates, not between them.
  EXPECT_TRUE(IsDaylightAtLocal(sydney, At(2024, 1, 15, 12)));
  EXPECT_FALSE(IsDaylightAtLocal(sydney, At(2024, 7, 15, 12)));
  EXPECT_TRUE(IsDaylightAtLocal(sydney, At(2024, 12, 24, 12)));
  EXPECT_TRUE(IsDaylightAtUtc(sydney, At(2024, 1, 15, 12)));
  EXPECT_FALSE(IsDaylightAtUtc(sydney, At(2024, 7, 15, 12)));
  EXPECT_TRUE(IsDaylightAtUtc(sydney, At(2024, 10, 6, 0)));   // 11:00 AEDT, after the 02:00 start
  EXPECT_FALSE(IsDaylightAtUtc(sydney, At(2024, 4, 6, 16)));  // 03:00 AEDT = 02:00 AEST on 7 April

  const auto india = *ParsePosixTimeZone("IST-5:30");
  EXPECT_FALSE(IsDaylightAtLocal(india, At(2024, 7, 1, 12)));
  EXPECT_FALSE(IsDaylightAtUtc(india, At(2024, 7, 1, 12)));
}

}  // namespace
}  // namespace qv
