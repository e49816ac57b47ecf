#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qv::qvdata {

// Replaces the file at path safely (path is either left as it was or holds all of bytes);
// ECommandError, naming the file, on failure or when path is a folder, a device or a link.
void WriteOutputFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace qv::qvdata
