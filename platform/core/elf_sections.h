#pragma once
// Reads one named section of a 64-bit little-endian ELF file (a shared library of ours) as
// plain data: nothing of the file is mapped to run, no dependency is resolved.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// The section's bytes; nothing when the file is not such an ELF file, is damaged or has no
// section of that name.
std::optional<std::vector<std::uint8_t>> ReadElfSection(std::span<const std::uint8_t> file, std::string_view name);

}  // namespace qv
