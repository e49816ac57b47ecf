#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qv::qvdata {

// Writes a temporary file beside path and renames it into place, so path is either left as it
// was or holds all of bytes; ECommandError on failure.
void ReplaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace qv::qvdata
