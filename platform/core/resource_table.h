#pragma once
// The resource table that a shared library of ours carries in its ELF section
// ResourceSectionName: the named pictures of a module, kept as data so that they can be read
// without loading the library to run. Numbers little-endian:
//   "QVRT", entry count (u32), then per entry: type id, name id, language (u16), data size
//   (u32), the data.
//   An id is a kind byte, then for kind 0 a number (u16), for kind 1 a text length (u16) and
//   the text's bytes.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

inline constexpr std::string_view ResourceSectionName = ".qv_resources";

// A resource type or name: a text, or a number for the platform's numbered resources.
struct TResourceId {
  std::optional<std::uint16_t> Number;  // set for a numbered id
  std::string Text;                     // the name of a textual id

  static TResourceId Named(std::string text) { return {std::nullopt, std::move(text)}; }
  static TResourceId Numbered(std::uint16_t number) { return {number, {}}; }
  bool IsNumber() const { return Number.has_value(); }
};

struct TResourceEntry {
  TResourceId Type;
  TResourceId Name;
  std::uint16_t Language = 0;
  std::vector<std::uint8_t> Data;
};

std::vector<std::uint8_t> WriteResourceTable(const std::vector<TResourceEntry>& entries);
// Nothing when the bytes are not a whole table.
std::optional<std::vector<TResourceEntry>> ReadResourceTable(std::span<const std::uint8_t> bytes);

}  // namespace qv
