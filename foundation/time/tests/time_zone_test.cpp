/*
 * Checks the conversions between local time and UTC for the process-wide zone. A test first sets
 * that zone by rule or source, and the fixture holds the clock at a fixed moment, because the
 * current mode, the current bias and the simple conversions depend on the present time.
 * ConvertLocalToUtc and ConvertUtcToLocal go by the date being converted instead, and the tests
 * keep the two kinds apart. The last tests cover a rule that cannot be parsed and a source that
 * cannot be read, which end in different states.
 */
#include "foundation/time/time_zone.h"

#include "foundation/time/date_time_utils.h"

#include "platform/core/diagnostics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace qv {
namespace {

constexpr double Minute = 1.0 / 1440;
constexpr const char* Cet = "CET-1CEST,M3.5.0,M10.5.0/3";

TDateTime At(int y, int mo, int d, int h, int mi = 0) { return EncodeDate(y, mo, d) + EncodeTime(h, mi, 0, 0); }

// Runs the clock at a fixed UTC time and restores the process's zone afterwards.
class TimeZone : public ::testing::Test {
protected:
  // The default moment is in July, so European zones are in daylight time and Sydney is in
  // standard time.
  explicit TimeZone(TDateTime now = At(2024, 7, 1, 10))
      : clock_({[now] { return DateTimeToUnixMilliseconds(now); }, [] { return std::int64_t{0}; }}) {}
  // The zone is shared by the whole process, so a test's rule would otherwise carry over into the
  // next test.
  ~TimeZone() override { InitTimeZone(); }
  ScopedClockOverride clock_;
};

class TimeZoneInWinter : public TimeZone {
protected:
  TimeZoneInWinter() : TimeZone(At(2024, 1, 15, 10)) {}
};

TEST_F(TimeZone, CentralEuropeConvertsByTheRulesOfTheDate) {
  ASSERT_TRUE(SetTimeZoneRule(Cet));
  EXPECT_EQ(ZoneMode(), ZoneModeDaylight);
  // The zone's -60 plus the daylight -60; UTC is local time plus this bias.
  EXPECT_EQ(CurrentUtcBias(), -120);
  EXPECT_NEAR(ConvertLocalToUtc(At(2024, 7, 15, 12)), At(2024, 7, 15, 10), 1e-9);
  // The clock stands in July, yet a January date converts with the winter offset of one hour.
  EXPECT_NEAR(ConvertLocalToUtc(At(2024, 1, 15, 12)), At(2024, 1, 15, 11), 1e-9);
  // Offsets count the other way from biases: positive when local time is ahead of UTC.
  EXPECT_EQ(GetUtcOffsetMinutes(At(2024, 7, 15, 12)), 120);
  EXPECT_EQ(GetUtcOffsetMinutes(At(2024, 1, 15, 12)), 60);
  EXPECT_NEAR(ConvertUtcToLocal(At(2024, 7, 15, 10)), At(2024, 7, 15, 12), 1e-9);
  EXPECT_NEAR(ConvertUtcToLocal(At(2024, 1, 15, 11)), At(2024, 1, 15, 12), 1e-9);
  EXPECT_EQ(GetTimeZoneText(), "CEST (ID_DAYLIGHT)");
}

TEST_F(TimeZone, CentralEuropeOnBothTransitionDays) {
  ASSERT_TRUE(SetTimeZoneRule(Cet));
  struct Case {
    TDateTime utc, local;
  };
  // In spring one minute of UTC takes the local clock from 01:59 to 03:00; in autumn it goes from
  // 02:59 back to 02:00.
  for (const Case& c : {Case{At(2024, 3, 31, 0, 59), At(2024, 3, 31, 1, 59)}, Case{At(2024, 3, 31, 1), At(2024, 3, 31, 3)},
                        Case{At(2024, 10, 27, 0, 59), At(2024, 10, 27, 2, 59)},
                        Case{At(2024, 10, 27, 1), At(2024, 10, 27, 2)}}) {
    EXPECT_NEAR(ConvertUtcToLocal(c.utc), c.local, 1e-9) << c.utc;
  }
  // Local times: before and after each transition; the hour that is skipped in spring counts as
  // daylight time, the hour that repeats in autumn as its first (daylight) pass.
  EXPECT_NEAR(ConvertLocalToUtc(At(2024, 3, 31, 1, 59)), At(2024, 3, 31, 0, 59), 1e-9);
  EXPECT_NEAR(ConvertLocalToUtc(At(2024, 3, 31, 3)), At(2024, 3, 31, 1), 1e-9);
  // As the repeated hour counts as its first pass, 02:59 gives 00:59 UTC and 03:00 gives 02:00
  // UTC. No local time leads to the UTC hour between them, so times in it do not survive a round
  // trip.
  EXPECT_NEAR(ConvertLocalToUtc(At(2024, 10, 27, 2, 59)), At(2024, 10, 27, 0, 59), 1e-9);
  EXPECT_NEAR(ConvertLocalToUtc(At(2024, 10, 27, 3)), At(2024, 10, 27, 2), 1e-9);
}

TEST_F(TimeZoneInWinter, CurrentPeriodDecidesTheSimpleConversions) {
  ASSERT_TRUE(SetTimeZoneRule(Cet));
  EXPECT_EQ(ZoneMode(), ZoneModeStandard);
  EXPECT_EQ(CurrentUtcBias(), -60);
  EXPECT_EQ(GetTimeZoneText(), "CET (ID_STANDARD)");
  // The January clock applies its one hour to a July date as well, giving 11:00 where
  // ConvertLocalToUtc gives 10:00.
  EXPECT_NEAR(LocalTimeToUTC(At(2024, 7, 15, 12)), At(2024, 7, 15, 11), 1e-9);
  EXPECT_NEAR(UTCToLocalTime(At(2024, 7, 15, 11)), At(2024, 7, 15, 12), 1e-9);
}

TEST_F(TimeZone, SouthernDaylightPeriodSpansTheNewYear) {
  ASSERT_TRUE(SetTimeZoneRule("AEST-10AEDT,M10.1.0,M4.1.0/3"));
  EXPECT_EQ(ZoneMode(), ZoneModeStandard);
  // January is at 11 hours ahead and July at 10, although the January date lies before both of
  // that year's change dates.
  EXPECT_NEAR(ConvertLocalToUtc(At(2024, 1, 15, 12)), At(2024, 1, 15, 1), 1e-9);
  EXPECT_NEAR(ConvertLocalToUtc(At(2024, 7, 15, 12)), At(2024, 7, 15, 2), 1e-9);
  EXPECT_NEAR(ConvertUtcToLocal(At(2024, 12, 24, 1)), At(2024, 12, 24, 12), 1e-9);
}

// One converter that goes back and forth across years and transitions answers as a fresh one
// for each time does: what it keeps of one year must not leak into the next.
TEST_F(TimeZone, ConverterKeepingAYearAnswersAsAFreshOne) {
  for (const char* rule : {Cet, "AEST-10AEDT,M10.1.0,M4.1.0/3", "IST-5:30"}) {
    ASSERT_TRUE(SetTimeZoneRule(rule));
    TUtcToLocal kept;
    // The order jumps between years on purpose. It includes both sides of 23:00 and 14:00 UTC on
    // 31 December, where the year turns in Central European and in Sydney standard time, both
    // sides of several changes, and times around day 0, where values turn negative.
    const std::vector<TDateTime> times = {
        At(2024, 7, 1, 10),        At(2024, 12, 31, 22, 59), At(2024, 12, 31, 23), At(2024, 12, 31, 13, 59),
        At(2024, 12, 31, 14),      At(2025, 3, 30, 0, 59),   At(2025, 3, 30, 1),   At(2024, 10, 5, 16),
        At(2025, 4, 5, 15, 59),    At(2025, 4, 5, 16),       At(2023, 10, 29, 1),  At(2023, 10, 29, 0, 59),
        At(1899, 12, 29, 23, 30),  At(1850, 7, 1, 12),       At(1899, 12, 30, 0),  At(2024, 3, 31, 1)};
    // Exact equality is meant here: a kept year may save work but must not change even the last
    // bit of the result.
    for (const TDateTime utc : times) EXPECT_EQ(kept(utc), TUtcToLocal()(utc)) << rule << " " << utc;
  }
}

TEST_F(TimeZone, ZoneWithoutDaylightTime) {
  ASSERT_TRUE(SetTimeZoneRule("IST-5:30"));
  EXPECT_EQ(ZoneMode(), ZoneModeNoDaylight);
  EXPECT_EQ(CurrentUtcBias(), -330);
  EXPECT_EQ(GetTimeZoneText(), "IST (ID_UNKNOWN)");
  // Summer and winter dates have to give the same offset, and the simple and the date-based
  // conversions have to agree.
  for (TDateTime local : {At(2024, 1, 15, 12), At(2024, 7, 15, 12)}) {
    EXPECT_NEAR(ConvertLocalToUtc(local), local - 330 * Minute, 1e-9);
    EXPECT_NEAR(ConvertUtcToLocal(local - 330 * Minute), local, 1e-9);
    EXPECT_NEAR(LocalTimeToUTC(local), local - 330 * Minute, 1e-9);
    EXPECT_NEAR(UTCToLocalTime(local - 330 * Minute), local, 1e-9);
    EXPECT_EQ(GetUtcOffsetMinutes(local), 330);
  }
}

TEST_F(TimeZone, FailedQuery) {
  EXPECT_FALSE(SetTimeZoneRule("not a zone"));
  EXPECT_EQ(ZoneMode(), ZoneModeFailed);
  EXPECT_EQ(CurrentUtcBias(), 0);
  EXPECT_EQ(ZoneInfo(), TTimeZoneInformation{});
  EXPECT_EQ(GetTimeZoneText(), "error TZI");
  const TDateTime t = At(2024, 7, 15, 12);
  // After a failed rule the date-based conversions treat local time as UTC, while the simple ones
  // below return 0.
  EXPECT_EQ(ConvertLocalToUtc(t), t);
  EXPECT_EQ(ConvertUtcToLocal(t), t);
  EXPECT_EQ(GetUtcOffsetMinutes(t), 0);
  EXPECT_EQ(LocalTimeToUTC(t), 0);
  EXPECT_EQ(UTCToLocalTime(t), 0);
}

// Containers often have no zone file, and TZ may name a zone that is not installed.
TEST_F(TimeZone, AZoneThatCannotBeReadIsUtcWithOneLogLine) {
  const auto missing = std::filesystem::temp_directory_path() / "qv-no-such-zone-dir";
  // The first source has no TZ and no local time file; the second names a zone that is not in the
  // directory.
  for (const TTimeZoneSource& source : {TTimeZoneSource{std::nullopt, missing / "localtime", missing},
                                        TTimeZoneSource{"Mars/Olympus_Mons", missing / "localtime", missing}}) {
    // A working zone is set first, so that the checks show it being replaced by UTC and not merely
    // left in place.
    ASSERT_TRUE(SetTimeZoneRule(Cet));
    std::vector<std::string> lines;
    const auto previous = SetPlatformLogSink([&](std::uint8_t kind, const std::string& text) {
      lines.push_back(std::to_string(kind) + " " + text);
    });
    EXPECT_FALSE(InitTimeZone(source));
    // The sink refers to the local list of lines, so it is taken out before the assertion below,
    // which leaves the test when it fails.
    SetPlatformLogSink(previous);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], testing::AllOf(testing::StartsWith("0 "), testing::HasSubstr("UTC")));
    // Unlike a rule that fails to parse, this ends in a usable UTC zone, so the simple conversions
    // return the time itself and not 0.
    EXPECT_EQ(ZoneMode(), ZoneModeNoDaylight);
    EXPECT_EQ(GetTimeZoneText(), "UTC (ID_UNKNOWN)");
    const TDateTime t = At(2024, 7, 15, 12);
    EXPECT_EQ(LocalTimeToUTC(t), t);
    EXPECT_EQ(UTCToLocalTime(t), t);
    EXPECT_EQ(ConvertLocalToUtc(t), t);
    EXPECT_EQ(ConvertUtcToLocal(t), t);
  }
}

}  // namespace
}  // namespace qv
