/*
 * Turns a date and a format text into a string in one pass, taking each run of equal characters as
 * one unit.
 */
#include "download/run/date_text.h"

#include <cstdio>

#include "foundation/time/date_time_utils.h"

namespace qv {
namespace {

std::string Digits(int value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*d", width, value);
  return text;
}

}  // namespace

std::string FormatDateText(TDateTime Date, const std::string& Format) {
  const TDateParts parts = DecodeDate(Date);
  std::string result;
  for (std::size_t i = 0; i < Format.size();) {
    const char c = Format[i];
    std::size_t run = 1;
    while (i + run < Format.size() && Format[i + run] == c) ++run;
    // The run length plays no part here: two quotes in a row give an empty quoted part, and a
    // quote without a partner takes the rest of the format.
    if (c == '"' || c == '\'') {
      const std::size_t end = Format.find(c, i + 1);
      result += Format.substr(i + 1, (end == std::string::npos ? Format.size() : end) - i - 1);
      i = end == std::string::npos ? Format.size() : end + 1;
      continue;
    }
    if (c == 'd' || c == 'D') {
      result += Digits(parts.Day, run >= 2 ? 2 : 1);
    } else if (c == 'm' || c == 'M') {
      result += Digits(parts.Month, run >= 2 ? 2 : 1);
    } else if (c == 'y' || c == 'Y') {
      // The year 2024 gives "24" for one or two letters and "2024" from three on.
      result += run >= 3 ? Digits(parts.Year, 4) : Digits(parts.Year % 100, 2);
    } else {
      result.append(run, c);
    }
    i += run;
  }
  return result;
}

}  // namespace qv
