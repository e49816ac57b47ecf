/*
 * Copies the text up to each "%d", writes the next value and searches on behind the mark: "%d of
 * %d" with 3 and 7 gives "3 of 7".
 */
#include "foundation/base/format_numbers.h"

namespace qv {

std::string FormatNumbers(std::string_view Format, std::initializer_list<std::int64_t> Values) {
  std::string text;
  const std::int64_t* value = Values.begin();
  std::size_t from = 0;
  for (std::size_t at = Format.find("%d"); at != std::string_view::npos && value != Values.end();
       at = Format.find("%d", from)) {
    text.append(Format.substr(from, at - from));
    text += std::to_string(*value++);
    from = at + 2;
  }
  text.append(Format.substr(from));
  return text;
}

}  // namespace qv
