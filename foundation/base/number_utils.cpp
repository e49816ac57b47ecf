/*
 * Converts numbers to and from text with the separators of a TNumberFormat, by default the user's,
 * which are read from the locale once and then shared. Parsing is layered: the tolerant functions
 * tidy the text, TryStrToFloat protects the caller's value, and ReadFloat does the strict reading
 * with a point. Floats are formatted the other way round, with a point first that is then replaced
 * by the format's separator.
 */
#include "foundation/base/number_utils.h"

#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <iterator>

namespace qv {
namespace {

TNumberFormat ReadUserNumberFormat() {
  TNumberFormat format{".", ""};
  const locale_t locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return format;
  // Copied into strings here, because the returned pointers may become invalid once the locale is
  // freed.
  format.DecimalSeparator = nl_langinfo_l(RADIXCHAR, locale);
  format.ThousandSeparator = nl_langinfo_l(THOUSEP, locale);
  freelocale(locale);
  return format;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // Resumes behind the inserted text, so a replacement that contains from is not matched again. An
  // empty from would never finish, so callers must not pass one.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// The platform's float conversion: an optional sign, digits with one decimal separator and an
// optional exponent, nothing else.
bool ReadFloat(std::string text, std::string_view decimalSeparator, double& value) {
  if (!decimalSeparator.empty() && decimalSeparator != ".") {
    // Without this, 1.5 would be accepted in a locale whose separator is a comma.
    if (text.find('.') != std::string::npos) return false;
    ReplaceAll(text, decimalSeparator, ".");
  }
  std::string_view number = text;
  const bool negative = number.starts_with('-');
  if (negative || number.starts_with('+')) number.remove_prefix(1);
  // from_chars would also take inf, nan and a second minus sign; asking for a digit or a point
  // here shuts them out.
  if (number.empty() || !(std::isdigit(static_cast<unsigned char>(number.front())) || number.front() == '.'))
    return false;
  const auto [end, error] =
      std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::general);
  if (error != std::errc() || end != number.data() + number.size()) return false;
  if (negative) value = -value;
  return true;
}

}  // namespace

const TNumberFormat& UserNumberFormat() {
  static const TNumberFormat format = ReadUserNumberFormat();
  return format;
}

std::string IntToStrGrouped(std::int64_t Value, const TNumberFormat& Format) {
  std::string digits = std::to_string(Value);
  const std::size_t sign = Value < 0 ? 1 : 0;
  const std::size_t count = digits.size() - sign;
  if (count > 3) digits.insert(digits.size() - 3, Format.ThousandSeparator);
  // With a point as separator, 1234567890 is 1234567.890 by now, 11 characters long, so 11 - 6 - 1
  // puts the second separator at 4: 1234.567.890.
  if (count > 6) digits.insert(digits.size() - 6 - Format.ThousandSeparator.size(), Format.ThousandSeparator);
  return digits;
}

double StrToFloatAnySeparator(std::string_view Text, const TNumberFormat& Format) {
  double value = 0;
  return TryStrToFloatAnySeparator(Text, value, Format) ? value : 0.0;
}

bool TryStrToFloat(std::string_view Text, double& Value, const TNumberFormat& Format) {
  // ReadFloat can store a number and still fail on trailing text, so it gets a local variable.
  double value = 0;
  if (!ReadFloat(std::string(Text), Format.DecimalSeparator, value)) return false;
  Value = value;
  return true;
}

bool TryStrToFloatAnySeparator(std::string_view Text, double& Value, const TNumberFormat& Format) {
  std::string text(Text);
  const std::size_t point = text.find('.');
  const std::size_t comma = text.find(',');
  // With a comma as decimal separator, 1.234,5 loses its point here and 1,234.5 its comma; both
  // are then read as 1234.5.
  if (point != std::string::npos && comma != std::string::npos) std::erase(text, point < comma ? '.' : ',');
  ReplaceAll(text, ".", Format.DecimalSeparator);
  std::erase(text, ' ');
  return TryStrToFloat(text, Value, Format);
}

std::string FloatToStrGeneral(double Value, const TNumberFormat& Format) {
  char buffer[32];
  // to_chars writes a point whatever the process locale is.
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, Value, std::chars_format::general, 15).ptr;
  std::string text(buffer, end);
  for (char& c : text) {
    if (c == 'e') c = 'E';
  }
  ReplaceAll(text, ".", Format.DecimalSeparator);
  return text;
}

std::string ReadableBytes(std::int64_t Bytes, const TNumberFormat& Format) {
  static const char* const Units[] = {"B", "KB", "MB", "GB", "TB"};
  if (Bytes < 1024) return std::to_string(Bytes) + " B";
  double value = static_cast<double>(Bytes);
  std::size_t unit = 0;
  // 3145728 is divided twice, leaving 3 and the unit MB. The second test stops at TB, so larger
  // counts just get longer numbers.
  while (value >= 1024 && unit + 1 < std::size(Units)) {
    value /= 1024;
    ++unit;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  std::string result(text);
  if (const std::size_t point = result.find('.'); point != std::string::npos)
    result.replace(point, 1, Format.DecimalSeparator);
  return result + " " + Units[unit];
}

}  // namespace qv
