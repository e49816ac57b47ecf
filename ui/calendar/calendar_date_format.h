#pragma once
// The calendar formats dates the Qt way, where "m" is the minute: a date format of the language
// file ("dd.mm.") has its months ("m", "mm") turned into "M", "MM"; quoted text stays as it is.
#include <string>

namespace qv {

std::string CalendarDateFormat(const std::string& text);

}  // namespace qv
