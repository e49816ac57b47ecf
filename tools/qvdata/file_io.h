#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace qv::qvdata {

// Replaces the file at path safely (path is either left as it was or holds all of bytes);
// ECommandError, naming the file, on failure or when path is a folder, a device or a link.
// Not flushed to the disc: an output is made again from its input, as other conversion tools
// have it, and the wait would cost more than the conversion.
void WriteOutputFile(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace qv::qvdata
