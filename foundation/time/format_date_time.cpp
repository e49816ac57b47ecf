/*
 * Writes a date and time by scanning the format once from left to right. The value is first split
 * into date and time parts; each step then takes either a quoted section or a run of one repeated
 * character, whose length selects the form. One flag passes from run to run, so that "m" after an
 * hour gives minutes instead of the month.
 */
#include "foundation/time/format_date_time.h"

#include "foundation/time/date_time_utils.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace qv {
namespace {

constexpr const char* ShortDayNames[] = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
constexpr const char* LongDayNames[] = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
constexpr const char* ShortMonthNames[] = {"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
constexpr const char* LongMonthNames[] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                          "Juli",   "August",  "September", "Oktober", "November", "Dezember"};

std::string Number(int value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*d", digits, value);
  return text;
}

// 0 Sunday to 6 Saturday; 1899-12-30 was a Saturday.
int WeekDay(TDateTime value) {
  // Rounding down puts a time before day 0 on its own day: -1.25 belongs to day -2, a Thursday.
  const long long day = static_cast<long long>(std::floor(value));
  // The remainder takes the sign of the day, so 7 is added before the second remainder: day -10
  // gives -4, then 3, Wednesday.
  return static_cast<int>(((day + 6) % 7 + 7) % 7);
}

}  // namespace

std::string FormatDateTime(std::string_view format, TDateTime value) {
  const TDateParts date = DecodeDate(value);
  const TTimeParts time = DecodeTime(value);
  std::string out;
  bool afterHour = false;
  std::size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c == '"' || c == '\'') {
      // An unclosed quote copies the rest of the format. Quoted text skips the flag update below,
      // so minutes are still recognised in hh":"mm.
      const std::size_t end = format.find(c, i + 1);
      out += format.substr(i + 1, (end == std::string_view::npos ? format.size() : end) - i - 1);
      i = end == std::string_view::npos ? format.size() : end + 1;
      continue;
    }
    std::size_t run = 1;
    while (i + run < format.size() && std::tolower(static_cast<unsigned char>(format[i + run])) == lower) ++run;
    bool hour = false;
    switch (lower) {
      case 'd':
        // The inner format has no run of five "d", so this recursion goes one level deep; its "/"
        // comes out as ".".
        if (run >= 5) out += FormatDateTime("dd/mm/yyyy", value);
        else if (run == 4) out += LongDayNames[WeekDay(value)];
        else if (run == 3) out += ShortDayNames[WeekDay(value)];
        else out += Number(date.Day, static_cast<int>(run));
        break;
      case 'm':
        if (afterHour && run <= 2) out += Number(time.Minute, static_cast<int>(run));
        else if (run >= 4) out += LongMonthNames[date.Month - 1];
        else if (run == 3) out += ShortMonthNames[date.Month - 1];
        else out += Number(date.Month, static_cast<int>(run));
        break;
      case 'y': out += run <= 2 ? Number(date.Year % 100, 2) : Number(date.Year, 4); break;
      case 'h': out += Number(time.Hour, run >= 2 ? 2 : 1); hour = true; break;
      case 'n': out += Number(time.Minute, run >= 2 ? 2 : 1); break;
      case 's': out += Number(time.Second, run >= 2 ? 2 : 1); break;
      case 'z': out += Number(time.Millisecond, run >= 3 ? 3 : 1); break;
      case '/': out.append(run, '.'); break;
      default: out.append(format.substr(i, run)); break;
    }
    // Any letter other than "h" ends the wait for minutes, while separators keep it: "hh:mm mm"
    // gives the minutes and then the month.
    if (hour) afterHour = true;
    else if (std::isalpha(static_cast<unsigned char>(lower))) afterHour = false;
    i += run;
  }
  return out;
}

}  // namespace qv
