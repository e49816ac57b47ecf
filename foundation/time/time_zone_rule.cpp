/*
 * Turns a POSIX rule text into a zone and decides whether a moment lies in its daylight time.
 * TRuleReader walks the text once, and ParsePosixTimeZone gives up at the first part that fails.
 * To date a transition, DateOfRule finds its day in the year and TransitionMs adds the time of
 * day; InPeriod then compares milliseconds. IsDaylightAtLocal uses these wall-clock times
 * directly, while TDaylightYear first moves them to UTC. Both ask HasDaylightSaving beforehand,
 * since a rule of kind None has no month to date.
 */
#include "foundation/time/time_zone_rule.h"

#include "foundation/time/date_time_utils.h"

#include <cctype>
#include <cmath>

namespace qv {
namespace {

constexpr long long MsPerMinute = 60000;
constexpr long long MsPerDay = 86400000;

// Times are compared in whole milliseconds, so that a time exactly at a transition is on its
// later side whatever the rounding of the double values.
long long ToMs(TDateTime t) { return std::llround(t * MsPerDay); }

int WeekDay(double dayNumber) {
  const long long day = static_cast<long long>(dayNumber);
  // 0 is Sunday, as in TZoneRule. The second remainder keeps days before day 0 in range: day -7
  // gives -1, then 6, a Saturday.
  return static_cast<int>(((day + 6) % 7 + 7) % 7);  // day 0, 1899-12-30, was a Saturday
}

TDateTime DateOfRule(const TZoneRule& rule, int year) {
  const TDateTime january1 = EncodeDate(year, 1, 1);
  switch (rule.Kind) {
    case TZoneRule::TKind::JulianNoLeap:
      // Day 60 is 1 March in every year: a leap year adds one day to step over 29 February, while
      // day 59 stays 28 February.
      return january1 + (rule.Day - 1) + (IsLeapYear(year) && rule.Day >= 60 ? 1 : 0);
    case TZoneRule::TKind::JulianZero:
      return january1 + rule.Day;
    case TZoneRule::TKind::MonthWeekDay:
    case TZoneRule::TKind::None:
      break;
  }
  const TDateTime first = EncodeDate(year, rule.Month, 1);
  // Finds the first such weekday, adds whole weeks, then steps back while the day is past the
  // month's end. For M10.5.0 in 2024, 1 October is a Tuesday (2), so the first Sunday is 1 + 5 =
  // 6; four weeks more give 34, and one step back gives 27.
  int day = 1 + ((rule.DayOfWeek % 7) - WeekDay(first) + 7) % 7 + (rule.Occurrence > 1 ? rule.Occurrence - 1 : 0) * 7;
  while (day > DaysInMonth(year, rule.Month)) day -= 7;
  return first + (day - 1);
}

long long TransitionMs(const TZoneRule& rule, int year) {
  // A plain sum lets the time leave its day: hour 26 means 02:00 on the next day, and a negative
  // hour falls before the rule's day.
  const long long timeOfDay = ((rule.Hour * 60LL + rule.Minute) * 60 + rule.Second) * 1000 + rule.Millisecond;
  return static_cast<long long>(DateOfRule(rule, year)) * MsPerDay + timeOfDay;
}

// Whether t lies in the daylight period from start to end of its year.
bool InPeriod(long long t, long long start, long long end) {
  if (start < end) return start <= t && t < end;
  if (start > end) return t >= start || t < end;
  // Equal bounds make an empty period; the zero bounds of a zone without daylight time end here
  // too.
  return false;
}

class TRuleReader {
public:
  explicit TRuleReader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ == text_.size(); }
  bool Take(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  std::optional<std::string> Name() {
    const std::size_t start = pos_;
    if (Take('<')) {
      const std::size_t close = text_.find('>', pos_);
      if (close == std::string_view::npos || close - pos_ < 3) return std::nullopt;
      pos_ = close + 1;
      return std::string(text_.substr(start + 1, close - start - 1));
    }
    while (pos_ < text_.size() && std::isalpha(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    if (pos_ - start < 3) return std::nullopt;
    return std::string(text_.substr(start, pos_ - start));
  }

  bool AtOffset() const {
    return pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-' || IsDigit(text_[pos_]));
  }

  // [+-]hh[:mm[:ss]] as signed seconds, hours up to maxHours.
  std::optional<int> Offset(int maxHours) {
    // The sign covers the whole value and so is applied last: "-3:30" gives 10800 + 1800, then
    // -12600.
    const bool negative = Take('-');
    if (!negative) Take('+');
    const auto hours = Number(0, maxHours);
    if (!hours) return std::nullopt;
    int seconds = *hours * 3600;
    for (int unit : {60, 1}) {
      if (!Take(':')) break;
      const auto part = Number(0, 59);
      if (!part) return std::nullopt;
      seconds += *part * unit;
    }
    return negative ? -seconds : seconds;
  }

  std::optional<TZoneRule> Rule() {
    TZoneRule rule;
    if (Take('M')) {
      rule.Kind = TZoneRule::TKind::MonthWeekDay;
      const auto month = Number(1, 12);
      const auto week = Take('.') ? Number(1, 5) : std::nullopt;
      const auto day = Take('.') ? Number(0, 6) : std::nullopt;
      if (!month || !week || !day) return std::nullopt;
      rule.Month = *month, rule.Occurrence = *week, rule.DayOfWeek = *day;
    } else {
      const bool julian = Take('J');
      rule.Kind = julian ? TZoneRule::TKind::JulianNoLeap : TZoneRule::TKind::JulianZero;
      const auto day = julian ? Number(1, 365) : Number(0, 365);
      if (!day) return std::nullopt;
      rule.Day = *day;
    }
    if (Take('/')) {
      const auto time = Offset(167);
      if (!time) return std::nullopt;
      // Division and remainder truncate toward zero, so all parts keep one sign: -5400 seconds
      // become -1 hour and -30 minutes, which TransitionMs adds up again.
      rule.Hour = *time / 3600;
      rule.Minute = *time / 60 % 60;
      rule.Second = *time % 60;
    }
    return rule;
  }

private:
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  // Reads at most three digits, which keeps value far from overflow. A fourth digit stays unread
  // and makes the next step of the parse fail.
  std::optional<int> Number(int min, int max) {
    int value = 0;
    const std::size_t start = pos_;
    while (pos_ < text_.size() && IsDigit(text_[pos_]) && pos_ - start < 3) value = value * 10 + (text_[pos_++] - '0');
    if (pos_ == start || value < min || value > max) return std::nullopt;
    return value;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

bool HasDaylightSaving(const TTimeZoneInformation& zone) {
  return zone.DaylightDate.Kind != TZoneRule::TKind::None && zone.StandardDate.Kind != TZoneRule::TKind::None;
}

TDateTime GetZoneTransitionDate(const TZoneRule& rule, int year) {
  return static_cast<double>(TransitionMs(rule, year)) / MsPerDay;
}

bool IsDaylightAtLocal(const TTimeZoneInformation& zone, TDateTime local) {
  if (!HasDaylightSaving(zone)) return false;
  const int year = DecodeDate(local).Year;
  // Of the hour that occurs twice when daylight time ends, both passes count as daylight: with
  // M10.5.0/3, 02:30 is before 03:00 whichever pass is meant.
  return InPeriod(ToMs(local), TransitionMs(zone.DaylightDate, year), TransitionMs(zone.StandardDate, year));
}

bool IsDaylightAtUtc(const TTimeZoneInformation& zone, TDateTime utc) { return TDaylightYear(zone, utc).Holds(utc); }

TDaylightYear::TDaylightYear(const TTimeZoneInformation& zone, TDateTime utc) {
  if (!HasDaylightSaving(zone)) return;
  const long long t = ToMs(utc);
  const long long bias = zone.Bias * MsPerMinute;
  const int year = DecodeDate(static_cast<double>(t - bias) / MsPerDay).Year;
  // The bounds as the year is found above. Before 1901 whole days do not ascend with the value
  // (a negative value's fraction counts forward), so there a year covers nothing and each time
  // is worked out afresh.
  from_ = std::llround(EncodeDate(year, 1, 1)) * MsPerDay + bias;
  to_ = std::llround(EncodeDate(year + 1, 1, 1)) * MsPerDay + bias;
  if (year <= 1900 || t < from_ || t >= to_) from_ = to_ = 0;
  // The start is given in standard time, the end in daylight time.
  start_ = TransitionMs(zone.DaylightDate, year) + (zone.Bias + zone.StandardBias) * MsPerMinute;
  // With "CET-1CEST,M3.5.0,M10.5.0/3" the start, 02:00 less 60 minutes, and the end, 03:00 less
  // 120, both fall at 01:00 UTC.
  end_ = TransitionMs(zone.StandardDate, year) + (zone.Bias + zone.DaylightBias) * MsPerMinute;
}

bool TDaylightYear::Covers(TDateTime utc) const {
  const long long t = ToMs(utc);
  return from_ <= t && t < to_;
}

bool TDaylightYear::Holds(TDateTime utc) const { return InPeriod(ToMs(utc), start_, end_); }

std::optional<TTimeZoneInformation> ParsePosixTimeZone(std::string_view text) {
  TRuleReader reader(text);
  TTimeZoneInformation zone;
  const auto standardName = reader.Name();
  const auto standardOffset = standardName ? reader.Offset(24) : std::nullopt;
  if (!standardOffset) return std::nullopt;
  zone.StandardName = *standardName;
  // A POSIX offset has the same sign as Bias, so "CET-1" gives -60 without negation. Seconds
  // beyond whole minutes are dropped.
  zone.Bias = *standardOffset / 60;
  if (reader.AtEnd()) return zone;

  const auto daylightName = reader.Name();
  if (!daylightName) return std::nullopt;
  zone.DaylightName = *daylightName;
  // Without an offset of its own, daylight time is one hour ahead, which is a smaller offset: for
  // "CET-1CEST" -3600 becomes -7200, and DaylightBias -60.
  int daylightOffset = *standardOffset - 3600;
  if (reader.AtOffset()) {
    const auto offset = reader.Offset(24);
    if (!offset) return std::nullopt;
    daylightOffset = *offset;
  }
  zone.DaylightBias = (daylightOffset - *standardOffset) / 60;
  if (reader.AtEnd()) {
    zone.DaylightDate = {.Kind = TZoneRule::TKind::MonthWeekDay, .Month = 3, .Occurrence = 2};
    zone.StandardDate = {.Kind = TZoneRule::TKind::MonthWeekDay, .Month = 11, .Occurrence = 1};
    return zone;
  }
  const auto start = reader.Take(',') ? reader.Rule() : std::nullopt;
  const auto end = start && reader.Take(',') ? reader.Rule() : std::nullopt;
  // Text left over fails the whole rule, and a lone start is refused, so a parsed zone has both
  // transitions or neither.
  if (!end || !reader.AtEnd()) return std::nullopt;
  zone.DaylightDate = *start;
  zone.StandardDate = *end;
  return zone;
}

}  // namespace qv
