#include "tvcard/setup/name_table.h"

#include <algorithm>

#include "tvcard/setup/table_file.h"

namespace qv {

bool CNameTable::Save(const std::string& path) const {
  std::string bytes;
  for (const auto& [id, name] : names_) {
    // A line break inside a name would end its line early and stop every reader there.
    std::string line = std::to_string(id) + " " + name;
    std::ranges::replace_if(line, [](char c) { return c == '\r' || c == '\n'; }, ' ');
    AppendTableLine(bytes, line);
  }
  return SaveTableFile(path, bytes);
}

}  // namespace qv
