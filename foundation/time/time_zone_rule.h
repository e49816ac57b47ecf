#pragma once
// A time zone as a bias and two yearly transition rules, read from a POSIX TZ rule such as
// "CET-1CEST,M3.5.0,M10.5.0/3", and the arithmetic that applies it to a date.
#include "platform/core/clock.h"

#include <optional>
#include <string>
#include <string_view>

namespace qv {

// When a period begins each year, in the local time of the period it ends.
struct TZoneRule {
  enum class TKind {
    None,          // the zone has no such transition
    MonthWeekDay,  // the Occurrence-th DayOfWeek of Month
    JulianNoLeap,  // day Day of 1-365, 29 February never counted
    JulianZero,    // day Day of 0-365, 29 February counted
  };
  TKind Kind = TKind::None;
  int Month = 0;       // 1-12
  int Occurrence = 0;  // 1-5, 5 meaning the last one
  int DayOfWeek = 0;   // 0 Sunday to 6 Saturday; 7 is Sunday as well
  int Day = 0;
  // The time of day of the transition; all parts carry one sign and may pass a day (-167 to
  // 167 hours), as POSIX rules allow.
  int Hour = 2, Minute = 0, Second = 0, Millisecond = 0;
  friend bool operator==(const TZoneRule&, const TZoneRule&) = default;
};

struct TTimeZoneInformation {
  int Bias = 0;  // minutes; UTC = local time + Bias
  std::string StandardName;
  TZoneRule StandardDate;  // the end of daylight time
  int StandardBias = 0;    // extra bias in standard time
  std::string DaylightName;
  TZoneRule DaylightDate;  // the start of daylight time
  int DaylightBias = 0;    // extra bias in daylight time, -60 in most zones
  friend bool operator==(const TTimeZoneInformation&, const TTimeZoneInformation&) = default;
};

bool HasDaylightSaving(const TTimeZoneInformation& zone);

// The local date and time at which rule takes effect in year. For MonthWeekDay a fifth (or a
// missing fourth) occurrence falls back to the last one of the month.
TDateTime GetZoneTransitionDate(const TZoneRule& rule, int year);

// Whether daylight time holds at a local time (or a UTC time) by the rules of its year. A daylight
// period that spans the turn of the year (southern zones) holds from its start to the year's end
// and from the year's beginning to its end.
bool IsDaylightAtLocal(const TTimeZoneInformation& zone, TDateTime local);
bool IsDaylightAtUtc(const TTimeZoneInformation& zone, TDateTime utc);

// The year that a UTC time falls in by the zone's standard time, with the daylight period
// IsDaylightAtUtc finds in it, all in UTC milliseconds: one year's answer serves every time
// within it without working the rules out again.
class TDaylightYear {
public:
  // The year of utc; empty (Holds is always false) for a zone without daylight time.
  TDaylightYear(const TTimeZoneInformation& zone, TDateTime utc);
  // Whether utc lies in this year.
  bool Covers(TDateTime utc) const;
  // IsDaylightAtUtc for a time this year covers.
  bool Holds(TDateTime utc) const;

private:
  long long from_ = 0, to_ = 0;    // the year
  long long start_ = 0, end_ = 0;  // its daylight period
};

// A POSIX TZ rule: std offset [dst [offset] [,start[/time],end[/time]]], names of three or more
// letters or quoted in "<>", rules Mm.w.d, Jn or n; without rules the US rules apply, as in the
// C library. nullopt for a malformed rule.
std::optional<TTimeZoneInformation> ParsePosixTimeZone(std::string_view rule);

}  // namespace qv
