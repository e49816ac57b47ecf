/*
 * Searches a file name for double dots, path separators and control bytes.
 */
#include "download/run/plain_file_name.h"

#include <algorithm>

namespace qv {

bool IsPlainFileName(std::string_view Name) {
  if (Name.empty() || Name.find("..") != std::string_view::npos) return false;
  return std::none_of(Name.begin(), Name.end(), [](char c) {
    // The cast keeps bytes from 0x80 up, negative in a signed char, from counting as control
    // characters.
    return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
  });
}

}  // namespace qv
