/*
 * Converts between calendar parts and a double that counts days from 1899-12-30, with the time of
 * day as the fraction. Decoding first rounds to whole milliseconds and then splits off the day
 * with FloorDiv, so values before day 0 still get a time of day counted forward from midnight.
 * DayNumber and CivilDate are each other's inverse and carry the calendar arithmetic. Encoders
 * throw std::invalid_argument for parts out of range, except the wrapped ones, which carry into
 * other days.
 */
#include "foundation/time/date_time_utils.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string_view>

namespace qv {
namespace {

constexpr std::int64_t MsPerDay = 86400000;
constexpr std::int64_t SecondsPerDay = 86400;
// Days from 0001-01-01 to 1899-12-30 and from 1899-12-30 to 9999-12-31, the platform's range.
constexpr std::int64_t FirstDay = -693593;
constexpr std::int64_t LastDay = 2958465;

// C++ division truncates toward zero; this rounds down, so FloorDiv(-1, 12) is -1 and the
// remainder is never negative for a positive divisor.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days since 1899-12-30 of a proleptic Gregorian date (any month and day, counted on linearly).
std::int64_t DayNumber(std::int64_t year, std::int64_t month, std::int64_t day) {
  // Brings any month into 1 to 12 by carrying years: month 14 of 2024 becomes month 2 of 2025.
  const std::int64_t months = year * 12 + (month - 1);
  year = FloorDiv(months, 12);
  month = months - year * 12 + 1;
  // Years are counted from March, which puts the leap day at the very end and keeps it out of the
  // month formula.
  const std::int64_t y = month <= 2 ? year - 1 : year;
  const std::int64_t era = FloorDiv(y, 400);
  const std::int64_t yoe = y - era * 400;
  const std::int64_t mp = (month + 9) % 12;
  // Days before the month, with March as 0: April gives (153 + 2) / 5 = 31.
  const std::int64_t doy = (153 * mp + 2) / 5;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146097 is the number of days in 400 years. For 1899-12-30 the era is 4 and doe is 109482, so
  // 584388 + 109482 - 693899 + 29 gives 0.
  return era * 146097 + doe - 693899 + (day - 1);
}

TDateParts CivilDate(std::int64_t dayNumber) {
  const std::int64_t z = dayNumber + 693899;
  const std::int64_t era = FloorDiv(z, 146097);
  const std::int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing by 365. Day 0 has doe 109511, which gives yoe 299 and
  // doy 304; December starts at 275, so the day is 304 - 275 + 1 = 30.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  return {static_cast<int>(year), static_cast<int>(month), static_cast<int>(doy - (153 * mp + 2) / 5 + 1)};
}

std::int64_t ToMilliseconds(TDateTime value) {
  // The limit also keeps the product below 2^53, where a double still holds whole milliseconds
  // exactly.
  if (!std::isfinite(value) || std::fabs(value) > 1e8) throw std::invalid_argument("Invalid date-time value");
  return std::llround(value * static_cast<double>(MsPerDay));
}

TDateTime FromDays(std::int64_t days, std::int64_t milliseconds) {
  return static_cast<double>(days) + static_cast<double>(milliseconds) / static_cast<double>(MsPerDay);
}

// Allows 0 to 99; the real limits are left to EncodeTime. The full text serves only the error
// message.
int ParseTimePart(std::string_view part, const std::string& text) {
  if (part.empty() || part.size() > 2) throw std::invalid_argument("'" + text + "' is not a valid time");
  int value = 0;
  for (char c : part) {
    if (c < '0' || c > '9') throw std::invalid_argument("'" + text + "' is not a valid time");
    value = value * 10 + (c - '0');
  }
  return value;
}

// The locale's time conversion for "h:mm" and "h:mm:ss".
TDateTime StrToTime(const std::string& text) {
  int parts[3] = {0, 0, 0};
  std::size_t count = 0, start = 0;
  while (true) {
    const std::size_t colon = text.find(':', start);
    // Tested before storing, so a fourth part cannot be written past the array.
    if (count == 3) throw std::invalid_argument("'" + text + "' is not a valid time");
    parts[count++] = ParseTimePart(std::string_view(text).substr(start, colon - start), text);
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  if (count < 2) throw std::invalid_argument("'" + text + "' is not a valid time");
  return EncodeTime(parts[0], parts[1], parts[2], 0);
}

}  // namespace

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
  static constexpr int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : Days[month - 1];
}

bool IsValidDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

TDateTime EncodeDate(int year, int month, int day) {
  if (!IsValidDate(year, month, day)) throw std::invalid_argument("Invalid argument to date encode");
  return static_cast<double>(DayNumber(year, month, day));
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
      millisecond > 999) {
    throw std::invalid_argument("Invalid argument to time encode");
  }
  return FromDays(0, ((hour * 60LL + minute) * 60 + second) * 1000 + millisecond);
}

TDateParts DecodeDate(TDateTime value) { return CivilDate(FloorDiv(ToMilliseconds(value), MsPerDay)); }

TTimeParts DecodeTime(TDateTime value) {
  const std::int64_t ms = ToMilliseconds(value);
  // For -0.25 the floor is day -1, and -21600000 + 86400000 leaves 64800000, which is 18:00.
  const auto ofDay = static_cast<int>(ms - FloorDiv(ms, MsPerDay) * MsPerDay);
  return {ofDay / 3600000, ofDay / 60000 % 60, ofDay / 1000 % 60, ofDay % 1000};
}

bool DateIsValid(TDateTime date) {
  // Repeats the test of ToMilliseconds so that such values give false instead of an exception.
  if (!std::isfinite(date) || std::fabs(date) > 1e8) return false;
  const std::int64_t day = FloorDiv(ToMilliseconds(date), MsPerDay);
  return day >= FirstDay && day <= LastDay;
}

TDateTime EncodeTimeWrapped(int hour, int minute, int second) { return EncodeTimeWrappedMs(hour, minute, second, 0); }

// Hours, minutes and seconds may be negative or too large: 25:00:00 gives one day and 1:00, and
// hour -1 gives 23:00 of the day before. Milliseconds must not be negative, as their division
// truncates toward zero; 1500 carries one second and keeps 500.
TDateTime EncodeTimeWrappedMs(int hour, int minute, int second, int millisecond) {
  if (millisecond < 0) throw std::invalid_argument("Invalid argument to time encode");
  const std::int64_t seconds = (static_cast<std::int64_t>(hour) * 60 + minute) * 60 + second + millisecond / 1000;
  const std::int64_t days = FloorDiv(seconds, SecondsPerDay);
  return FromDays(days, (seconds - days * SecondsPerDay) * 1000 + millisecond % 1000);
}

// The time of day is dropped. Days past the month's end run on instead of being cut: 2023-01-31
// plus one month is February 1 plus 30 days, March 3.
TDateTime IncDateYMD(int years, int months, int days, TDateTime date) {
  const TDateParts d = DecodeDate(date);
  // The first of the new month plus the days counts on across month ends in both directions, as
  // carrying the day into the following months or borrowing from the previous ones does.
  const std::int64_t result =
      DayNumber(static_cast<std::int64_t>(d.Year) + years, static_cast<std::int64_t>(d.Month) + months, 1) +
      (static_cast<std::int64_t>(d.Day) - 1) + days;
  if (result < FirstDay || result > LastDay) throw std::invalid_argument("Invalid argument to date encode");
  return static_cast<double>(result);
}

// Positive when b is later. Part minutes are cut toward zero, so 90 seconds give 1 and -90 seconds
// give -1.
int MinutesDiff(TDateTime a, TDateTime b) { return static_cast<int>((ToMilliseconds(b) - ToMilliseconds(a)) / 60000); }

std::string FormatDurationText(TDateTime duration) {
  const std::int64_t ms = ToMilliseconds(duration);
  // Only the day count carries the sign; the rest comes from the magnitude, so -1.5 shows -1 days
  // and 12 hours.
  const std::int64_t magnitude = ms < 0 ? -ms : ms;
  const auto days = static_cast<int>(ms / MsPerDay);
  const auto ofDay = magnitude % MsPerDay;
  char text[64];
  std::snprintf(text, sizeof text, " %2d d  %2d h  %2d min  %2d sec", days, static_cast<int>(ofDay / 3600000),
                static_cast<int>(ofDay / 60000 % 60), static_cast<int>(ofDay / 1000 % 60));
  return text;
}

// Changes the caller's text, expecting "hh:mm" positions: "2_:7_" becomes "20:70", then "20:50".
// Seconds are not adjusted, so "12:30:75" still throws.
TDateTime ReadMaskEditTime(std::string& text) {
  for (char& c : text) {
    if (c == '_') c = '0';
  }
  if (!text.empty() && (text[0] < '0' || text[0] > '2')) text[0] = '0';
  if (text.size() > 1 && text[0] == '2' && text[1] > '3') text[1] = '3';
  if (text.size() > 3 && text[3] >= '6' && text[3] <= '9') text[3] = '5';
  return StrToTime(text);
}

// Both halves round to the same millisecond, so a value a hair before midnight shows the next day
// with 00:00:00. Milliseconds are cut off.
std::string DateTimeText(TDateTime Value) {
  const TDateParts date = DecodeDate(Value);
  const TTimeParts time = DecodeTime(Value);
  char text[32];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d", date.Day, date.Month, date.Year, time.Hour,
                time.Minute, time.Second);
  return text;
}

}  // namespace qv
