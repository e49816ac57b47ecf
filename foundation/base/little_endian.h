#pragma once
// Little-endian integers at a byte offset; the caller has checked that the bytes are there.
#include <cstddef>
#include <cstdint>
#include <span>

namespace qv {

inline std::uint16_t LoadLE16(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

inline std::uint32_t LoadLE32(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::uint32_t>(LoadLE16(bytes, offset)) |
         static_cast<std::uint32_t>(LoadLE16(bytes, offset + 2)) << 16;
}

}  // namespace qv
