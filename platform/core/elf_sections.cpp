/*
 * Finds a section by name in a 64-bit little-endian ELF image held in memory and returns a copy of
 * its bytes. The file header locates the section table, one entry of that table locates the names,
 * and the entries are then compared by name in table order. The table, the names and the section's
 * data are each cut out through Part, which refuses a range outside the file.
 */
#include "platform/core/elf_sections.h"

#include <cstring>

namespace qv {
namespace {

constexpr std::size_t HeaderSize = 64;
constexpr std::size_t SectionHeaderSize = 64;
constexpr std::uint32_t NoBitsSection = 8;

std::uint64_t LoadLE(std::span<const std::uint8_t> bytes, std::size_t offset, int count) {
  std::uint64_t value = 0;
  for (int i = 0; i < count; ++i) value |= static_cast<std::uint64_t>(bytes[offset + i]) << (8 * i);
  return value;
}

// The part [offset, offset + size) of file, or nothing when it does not lie inside.
std::optional<std::span<const std::uint8_t>> Part(std::span<const std::uint8_t> file, std::uint64_t offset,
                                                  std::uint64_t size) {
  // Comparing with the room left avoids offset + size, which could wrap at 64 bits. In a 100-byte
  // file offset 90 leaves 10, so a size of 11 is refused.
  if (offset > file.size() || size > file.size() - offset) return std::nullopt;
  return file.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(size));
}

struct TSection {
  std::uint32_t NameOffset;
  std::uint32_t Type;
  std::uint64_t Offset;
  std::uint64_t Size;
};

TSection SectionAt(std::span<const std::uint8_t> header) {
  return {static_cast<std::uint32_t>(LoadLE(header, 0, 4)), static_cast<std::uint32_t>(LoadLE(header, 4, 4)),
          LoadLE(header, 24, 8), LoadLE(header, 32, 8)};
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadElfSection(std::span<const std::uint8_t> file, std::string_view name) {
  static constexpr std::uint8_t Ident[] = {0x7F, 'E', 'L', 'F', 2, 1};
  if (file.size() < HeaderSize || std::memcmp(file.data(), Ident, sizeof Ident) != 0) return std::nullopt;
  const std::uint64_t tableOffset = LoadLE(file, 0x28, 8);
  const std::uint64_t entrySize = LoadLE(file, 0x3A, 2);
  const std::uint64_t count = LoadLE(file, 0x3C, 2);
  const std::uint64_t namesIndex = LoadLE(file, 0x3E, 2);
  // Entries may be longer than the 64 bytes read here, so entrySize is the stride; a shorter one
  // would let the last entry's subspan run past the table.
  if (entrySize < SectionHeaderSize || namesIndex >= count) return std::nullopt;
  const auto table = Part(file, tableOffset, entrySize * count);
  if (!table) return std::nullopt;
  auto section = [&](std::uint64_t index) { return SectionAt(table->subspan(index * entrySize, SectionHeaderSize)); };

  const TSection namesSection = section(namesIndex);
  const auto names = Part(file, namesSection.Offset, namesSection.Size);
  if (!names) return std::nullopt;
  for (std::uint64_t i = 0; i < count; ++i) {
    const TSection candidate = section(i);
    if (candidate.NameOffset >= names->size()) continue;
    const char* text = reinterpret_cast<const char*>(names->data()) + candidate.NameOffset;
    // The length is bounded by the rest of the names, as a damaged file may lack the closing zero.
    const std::size_t length = strnlen(text, names->size() - candidate.NameOffset);
    // A section of this type occupies no bytes in the file, so there is nothing to copy.
    if (std::string_view(text, length) != name || candidate.Type == NoBitsSection) continue;
    const auto data = Part(file, candidate.Offset, candidate.Size);
    if (!data) return std::nullopt;
    return std::vector<std::uint8_t>(data->begin(), data->end());
  }
  return std::nullopt;
}

}  // namespace qv
