/*
 * Replaces from left to right; "%d of %d" with the single value 3 gives "3 of %d", and surplus
 * values are ignored.
 */
#include "recording/markcommands/count_text.h"

namespace qv {

std::string CountText(const std::string& Format, std::initializer_list<int> Values) {
  std::string text;
  const int* next = Values.begin();
  for (std::size_t i = 0; i < Format.size(); ++i) {
    if (Format.compare(i, 2, "%d") == 0 && next != Values.end()) {
      text += std::to_string(*next++);
      ++i;
    } else {
      text += Format[i];
    }
  }
  return text;
}

}  // namespace qv
