/*
 * Converts between the program's values and the gateway's texts and numbers. Dates and channel
 * identifiers are formatted for requests, archive dates are read back from fixed character places,
 * and service error numbers are looked up in a table. The functions share no changing state.
 */
#include "recording/onlinerec/save_tv_formats.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>

#include "foundation/listings/kanum_text.h"
#include "foundation/time/date_time_utils.h"
#include "recording/recorders/recorder_errors.h"

namespace qv {
namespace {

// Unused places are filled with 0 by the initializer. The first row uses all eight, so there the
// array's end stops the search.
struct TServiceCodes {
  std::int32_t Numbers[8];
  std::int32_t Code;
};

// Each row ends at its first 0.
constexpr TServiceCodes ServiceCodes[] = {
    {{337, 338, 339, 340, 342, 343, 439, 440}, 281005004},
    {{341}, 281005043},
    {{344, 345, 419, 426}, 281005022},
    {{349}, 281005007},
    {{416, 417, 438}, 281005013},
    {{418}, 281005014},
    {{436}, 281005044},
    {{441, 459}, 281005050},
    {{442, 445}, 281005060},
    {{443}, 281005012},
    {{446}, 281005042},
    {{530}, 282005000},
};

bool ReadPart(const std::string& text, std::size_t from, std::size_t count, int& value) {
  // Rejects short text before any character is read. The whole span must be a number, so "9:"
  // fails, but from_chars accepts a minus sign and "-1" passes.
  if (text.size() < from + count) return false;
  const char* begin = text.data() + from;
  const auto [end, error] = std::from_chars(begin, begin + count, value);
  return error == std::errc() && end == begin + count;
}

}  // namespace

std::string FormatGatewayDate(TDateTime Value) {
  const TDateParts date = DecodeDate(Value);
  const TTimeParts time = DecodeTime(Value);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%d-%02d %d:%02d", date.Year, date.Month, date.Day, time.Hour, time.Minute);
  return text;
}

// Needs a text of at least four characters: 123456 as "0123456" is split into "012" and "3456".
std::string FormatKanum(std::int32_t Kanum) {
  const std::string text = KanumText(Kanum);
  return text.substr(0, text.size() - 4) + " " + text.substr(text.size() - 4);
}

std::optional<TDateTime> ParseArchiveDate(const std::string& Text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  // The characters between the parts are not checked, so "2008/03/05T09:05" is read like the usual
  // form.
  if (!ReadPart(Text, 0, 4, year) || !ReadPart(Text, 5, 2, month) || !ReadPart(Text, 8, 2, day) ||
      !ReadPart(Text, 11, 2, hour) || !ReadPart(Text, 14, 2, minute))
    return std::nullopt;
  if (!IsValidDate(year, month, day) || hour > 23 || minute > 59 || hour < 0 || minute < 0) return std::nullopt;
  return EncodeDate(year, month, day) + EncodeTime(hour, minute, 0, 0);
}

std::int32_t MapServiceError(std::int32_t ServiceNumber) {
  if (ServiceNumber == 0) return 0;
  for (const TServiceCodes& row : ServiceCodes)
    for (const std::int32_t number : row.Numbers) {
      if (number == 0) break;
      if (number == ServiceNumber) return row.Code;
    }
  // A number outside the table, such as 500, ends here, while 342 is found in the first row and
  // gives 281005004.
  return RecUnknownError;
}

}  // namespace qv
