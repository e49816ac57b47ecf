#pragma once
// Writes a minimal ELF file that holds nothing but a resource table, for modules of any
// content the build does not make.
#include <string>
#include <vector>

#include "platform/core/resource_table.h"

namespace qv {

void WriteResourceModuleFile(const std::string& path, const std::vector<TResourceEntry>& entries);

}  // namespace qv
