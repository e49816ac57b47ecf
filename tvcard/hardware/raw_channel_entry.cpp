/*
 * Decodes numbers and texts from a raw channel entry byte by byte, whatever the machine's own byte
 * order or the field's alignment.
 */
#include "tvcard/hardware/raw_channel_entry.h"

#include "platform/com/bstr.h"

namespace qv {

std::int32_t RawEntryInt(TRawChannelEntry entry, std::size_t offset) {
  std::uint32_t value = 0;
  // Lowest byte first: D2 04 00 00 gives 0x4D2, which is 1234.
  for (std::size_t i = 0; i < 4; ++i) value |= std::uint32_t{entry[offset + i]} << (8 * i);
  return static_cast<std::int32_t>(value);
}

std::string RawEntryText(TRawChannelEntry entry, std::size_t offset, std::size_t bytes) {
  std::u16string text;
  // Stops at the field's end when no terminator comes.
  for (std::size_t i = offset; i + 1 < offset + bytes; i += 2) {
    const auto unit = static_cast<char16_t>(entry[i] | entry[i + 1] << 8);
    if (unit == 0) break;
    text.push_back(unit);
  }
  return Utf16ToUtf8(text);
}

}  // namespace qv
