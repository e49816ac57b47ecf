#include "tvcard/setup/name_table.h"

#include "tvcard/setup/table_file.h"

namespace qv {

bool CNameTable::Save(const std::string& path) const {
  std::string bytes;
  for (const auto& [id, name] : names_) AppendTableLine(bytes, std::to_string(id) + " " + name);
  return SaveTableFile(path, bytes);
}

}  // namespace qv
