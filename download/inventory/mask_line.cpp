/*
 * Takes a mask line apart on a working copy: each field found is erased, so the next search meets
 * the next pair and the remainder becomes the URL.
 */
#include "download/inventory/mask_line.h"

#include <fnmatch.h>

namespace qv {

TMaskLine CutMaskLine(std::string_view Line) {
  TMaskLine result;
  std::string rest(Line);
  for (std::string& field : result.Fields) {
    const std::size_t open = rest.find('{');
    const std::size_t close = rest.find('}');
    // A round without a pair leaves the text unchanged, so the later fields stay empty too.
    if (open == std::string::npos || close == std::string::npos || close < open) continue;
    field = rest.substr(open + 1, close - open - 1);
    rest.erase(open, close - open + 1);
  }
  if (result.Fields[0].empty()) result.Fields[0] = "*.*";
  const std::size_t first = rest.find_first_not_of(" \t\r\n");
  const std::size_t last = rest.find_last_not_of(" \t\r\n");
  result.BaseURL = first == std::string::npos ? std::string() : rest.substr(first, last - first + 1);
  return result;
}

bool MaskLineAdmits(const TMaskLine& Line, const std::string& Name) {
  for (std::size_t i = 0; i < Line.Fields.size(); ++i) {
    if (i > 0 && Line.Fields[i].empty()) continue;
    // fnmatch returns 0 for a match; the default "*.*" needs a dot in the name.
    if (fnmatch(Line.Fields[i].c_str(), Name.c_str(), FNM_CASEFOLD) == 0) return true;
  }
  return false;
}

}  // namespace qv
