#pragma once
// The driver's record of one channel: RawChannelEntrySize bytes, little-endian, of which only the
// fields below are read.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace qv {

constexpr std::size_t RawChannelEntrySize = 944;

namespace raw_entry {
constexpr std::size_t NameOffset = 8;
constexpr std::size_t NameBytes = 128;  // UTF-16, zero-terminated
constexpr std::size_t IdOffset = 140;
constexpr std::size_t NetworkIdOffset = 200;
constexpr std::size_t TransportStreamIdOffset = 204;
constexpr std::size_t ServiceIdOffset = 208;
constexpr std::size_t CniOffset = 212;
constexpr std::size_t EpgNameOffset = 264;
constexpr std::size_t EpgNameBytes = 64;  // UTF-16, zero-terminated
}  // namespace raw_entry

using TRawChannelEntry = std::span<const std::uint8_t, RawChannelEntrySize>;

std::int32_t RawEntryInt(TRawChannelEntry entry, std::size_t offset);
// The UTF-16 text of a field, up to its terminator or the field's end, as UTF-8.
std::string RawEntryText(TRawChannelEntry entry, std::size_t offset, std::size_t bytes);

}  // namespace qv
