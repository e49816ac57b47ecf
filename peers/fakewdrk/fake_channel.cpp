/*
 * Builds a raw channel record from a channel's plain values, placing each at the offset that
 * raw_channel_entry.h gives for it.
 */
#include "peers/fakewdrk/fake_channel.h"

#include <algorithm>

#include "tvcard/hardware/raw_channel_entry.h"

namespace qv {
namespace {

// Lowest byte first on any machine: 258 becomes 2, 1, 0, 0. The unsigned cast keeps the shift well
// defined for negative values.
void PutInt(std::vector<std::uint8_t>& entry, std::size_t offset, std::int32_t value) {
  for (std::size_t i = 0; i < 4; ++i)
    entry[offset + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
}

void PutText(std::vector<std::uint8_t>& entry, std::size_t offset, std::size_t bytes,
             const std::u16string& text) {
  // One unit stays free for the terminator: a field of 10 bytes takes 4 units.
  const std::size_t units = std::min(text.size(), bytes / 2 - 1);
  for (std::size_t i = 0; i < units; ++i) {
    entry[offset + 2 * i] = static_cast<std::uint8_t>(text[i] & 0xFF);
    entry[offset + 2 * i + 1] = static_cast<std::uint8_t>(text[i] >> 8);
  }
}

}  // namespace

std::vector<std::uint8_t> MakeRawChannelEntry(const TFakeChannel& channel) {
  using namespace raw_entry;
  // Starts zeroed, which supplies the terminators and the unused bytes.
  std::vector<std::uint8_t> entry(RawChannelEntrySize);
  PutText(entry, NameOffset, NameBytes, channel.name);
  PutInt(entry, IdOffset, channel.id);
  PutInt(entry, NetworkIdOffset, channel.networkId);
  PutInt(entry, TransportStreamIdOffset, channel.transportStreamId);
  PutInt(entry, ServiceIdOffset, channel.serviceId);
  PutInt(entry, CniOffset, channel.cni);
  PutText(entry, EpgNameOffset, EpgNameBytes, channel.epgName);
  return entry;
}

}  // namespace qv
