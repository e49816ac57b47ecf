/*
 * Converts between calendar fields and OLE dates by way of a whole day count from 0001-01-01.
 * DayNumber and its inverse FromDayNumber hold the calendar rules, and EpochDays shifts between
 * that count and the OLE one. Both public calls check their input first and leave the output
 * untouched when they return 0.
 */
#include "platform/com/ole_date.h"

#include <cmath>
#include <cstdint>

namespace qv {
namespace {

constexpr double FirstDate = -657434.0;  // 0100-01-01
constexpr double LastDate = 2958466.0;   // 10000-01-01, excluded
constexpr int MonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

constexpr bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

constexpr int DaysInMonth(int year, int month) {
  return month == 2 && IsLeapYear(year) ? 29 : MonthDays[month - 1];
}

// Days of a date counted from 0001-01-01 (day 0), proleptic Gregorian.
constexpr std::int64_t DayNumber(int year, int month, int day) {
  const std::int64_t y = year - 1;
  // Counts the leap days of the completed years only; the current year's 29 February comes in
  // through DaysInMonth.
  std::int64_t days = y * 365 + y / 4 - y / 100 + y / 400;
  for (int m = 1; m < month; ++m) days += DaysInMonth(year, m);
  return days + day - 1;
}

constexpr std::int64_t EpochDays = DayNumber(1899, 12, 30);

void FromDayNumber(std::int64_t days, SYSTEMTIME& time) {
  time.wDayOfWeek = static_cast<WORD>((days + 1) % 7);  // 0001-01-01 was a Monday
  // No year is longer than 366 days, so this guess is never too late and the loop only steps
  // forward: day 693593 starts at 1896 and ends at 1899.
  int year = static_cast<int>(days / 366) + 1;
  while (DayNumber(year + 1, 1, 1) <= days) ++year;
  int month = 1;
  while (month < 12 && DayNumber(year, month + 1, 1) <= days) ++month;
  time.wYear = static_cast<WORD>(year);
  time.wMonth = static_cast<WORD>(month);
  time.wDay = static_cast<WORD>(days - DayNumber(year, month, 1) + 1);
}

}  // namespace

int SystemTimeToVariantTime(const SYSTEMTIME* time, DATE* date) {
  if (time == nullptr || date == nullptr) return 0;
  const SYSTEMTIME& t = *time;
  if (t.wYear < 100 || t.wYear > 9999 || t.wMonth < 1 || t.wMonth > 12 || t.wDay < 1 ||
      t.wDay > DaysInMonth(t.wYear, t.wMonth) || t.wHour > 23 || t.wMinute > 59 || t.wSecond > 59) {
    return 0;
  }
  const double days = static_cast<double>(DayNumber(t.wYear, t.wMonth, t.wDay) - EpochDays);
  // The epoch day counts as non-negative, so 1899-12-30 06:00 becomes 0.25.
  const double fraction = (t.wHour * 3600.0 + t.wMinute * 60.0 + t.wSecond) / 86400.0;
  *date = days < 0 ? days - fraction : days + fraction;
  return 1;
}

int VariantTimeToSystemTime(DATE date, SYSTEMTIME* time) {
  // The negated comparisons also reject NaN. The lower bound lies one day further down because
  // times on the first day extend below it: -657434.75 is 0100-01-01 18:00.
  if (time == nullptr || !(date > FirstDate - 1.0) || !(date < LastDate)) return 0;
  double whole = std::trunc(date);
  // For -1.25 the whole part is -1 and the fraction 0.25, which makes 21600 seconds, or 06:00.
  std::int64_t seconds = std::llround(std::fabs(date - whole) * 86400.0);
  if (seconds >= 86400) {  // rounded up into the next day
    seconds -= 86400;
    whole += date < 0 ? -1 : 1;
  }
  // Before the epoch the fraction counts forward from the start of the day named by `whole`.
  const auto days = static_cast<std::int64_t>(whole) + EpochDays;
  // Checked again because rounding can carry a value just under LastDate into year 10000.
  if (days < DayNumber(100, 1, 1) || days > DayNumber(9999, 12, 31)) return 0;
  SYSTEMTIME result;
  FromDayNumber(days, result);
  result.wHour = static_cast<WORD>(seconds / 3600);
  result.wMinute = static_cast<WORD>(seconds / 60 % 60);
  result.wSecond = static_cast<WORD>(seconds % 60);
  *time = result;
  return 1;
}

}  // namespace qv
