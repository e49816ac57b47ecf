#pragma once
// Writes a zip archive of named entries (deflated), replacing the file at path; used to make
// the skin at build time and skin fixtures in tests.
#include <string>
#include <utility>
#include <vector>

namespace qv {

using CZipEntries = std::vector<std::pair<std::string, std::string>>;  // name, bytes

// False when the archive cannot be written.
bool WriteZipArchive(const std::string& path, const CZipEntries& entries);

}  // namespace qv
