#pragma once
// Date and time values as text by the platform's format specifiers, with German names and
// separators: d dd ddd dddd ddddd (day, with zero, short and long day name, the short date
// "dd.mm.yyyy"), m mm mmm mmmm (month; minutes right after an hour), yy yyyy, h hh, n nn, s ss,
// z zzz, "/" the date separator ".", ":" the time separator, and text in double or single quotes
// copied as it stands. Specifiers are matched without regard to case; other characters are
// copied.
#include "platform/core/clock.h"

#include <string>
#include <string_view>

namespace qv {

// Throws std::invalid_argument for a value outside the platform's date range.
std::string FormatDateTime(std::string_view format, TDateTime value);

}  // namespace qv
