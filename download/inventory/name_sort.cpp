/*
 * Orders names by lower-cased copies as keys, so each name keeps its spelling.
 */
#include "download/inventory/name_sort.h"

#include "platform/core/text.h"

namespace qv {

void SortNamesWithoutCase(std::vector<std::string>& Names) {
  SortByNameKey(Names, [](const std::string& name) { return LowerCaseAscii(name); });
}

}  // namespace qv
