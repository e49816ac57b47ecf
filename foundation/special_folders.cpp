/*
 * Strips doubled separators from folder paths, so the shared data folder comes out with single
 * slashes between its parts.
 */
#include "foundation/special_folders.h"

namespace qv {

std::string ReduceDoubledSeparators(std::string_view Path) {
  std::string result;
  result.reserve(Path.size());
  for (const char c : Path)
    if (c != '/' || result.empty() || result.back() != '/') result += c;
  return result;
}

std::string GetSharedDataFolder() { return ReduceDoubledSeparators(GetPublicDataFolder()); }

}  // namespace qv
