#pragma once
// Calendar and clock arithmetic on TDateTime values (days since 1899-12-30, the fraction being
// the time of day). Values are used linearly: a time before midnight of day 0 is a small
// negative number, as EncodeTimeWrapped produces it.
#include "platform/core/clock.h"

#include <string>

namespace qv {

struct TDateParts {
  int Year = 0, Month = 0, Day = 0;
  friend bool operator==(const TDateParts&, const TDateParts&) = default;
};

struct TTimeParts {
  int Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
  friend bool operator==(const TTimeParts&, const TTimeParts&) = default;
};

bool IsLeapYear(int year);
// Days of the month, 29 for February of a leap year; Month 1 to 12 (0 for any other month).
int DaysInMonth(int year, int month);
// Year 1 to 9999, month 1 to 12 and day 1 to DaysInMonth.
bool IsValidDate(int year, int month, int day);

// The conversions below throw std::invalid_argument for values outside the platform's ranges.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);
// Date and time of day of a value, to the nearest millisecond.
TDateParts DecodeDate(TDateTime value);
TTimeParts DecodeTime(TDateTime value);
// IsValidDate of the decoded date.
bool DateIsValid(TDateTime date);

// Seconds outside 0-59 carry into minutes and minutes outside 0-59 into hours, in both
// directions (a negative value borrows); hours outside 0-23 become whole days.
// (25, 0, 0) is one day and one hour; (0, -1, 0) is the previous day at 23:59.
TDateTime EncodeTimeWrapped(int hour, int minute, int second);
// The same with milliseconds above 999 carried into seconds; milliseconds below 0 throw.
TDateTime EncodeTimeWrappedMs(int hour, int minute, int second, int millisecond);

// Adds years and months (a day beyond the new month's end rolls into the next month), then days;
// the time of day is dropped. 31 January + 1 month is 2 March in a leap year.
TDateTime IncDateYMD(int years, int months, int days, TDateTime date);

// Whole minutes from a to b (seconds dropped): positive when b is later, negative when a is.
int MinutesDiff(TDateTime a, TDateTime b);

// " %2d d  %2d h  %2d min  %2d sec" of the whole days and the time of day of a duration.
std::string FormatDurationText(TDateTime duration);

// Repairs the text of an "hh:mm" masked edit field in place (blanks "_" become "0", the hour
// tens digit is limited to 2, hours to 23, the minute tens digit to 5) and returns the time it
// shows. Throws std::invalid_argument when the repaired text is still no time.
TDateTime ReadMaskEditTime(std::string& text);

// The platform's default date and time form, "dd.mm.yyyy hh:nn:ss".
std::string DateTimeText(TDateTime Value);

}  // namespace qv
