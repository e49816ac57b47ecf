/*
 * Walks a copy once, remembering the open quote; a quote of the other kind inside it is text.
 */
#include "ui/calendar/calendar_date_format.h"

namespace qv {

std::string CalendarDateFormat(const std::string& text) {
  std::string format = text;
  char quote = 0;
  for (char& c : format) {
    if (c == '"' || c == '\'') quote = quote == c ? 0 : (quote ? quote : c);
    else if (!quote && c == 'm') c = 'M';
  }
  return format;
}

}  // namespace qv
