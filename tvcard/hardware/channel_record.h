#pragma once
// One channel of the TV card as the script interface hands it on.
#include <cstdint>
#include <list>
#include <string>

#include "tvcard/hardware/raw_channel_entry.h"

namespace qv {

// The 8-bit fields keep at most this many code-page characters, as their fixed buffers did.
constexpr std::size_t ChannelNameLimit = 63;
constexpr std::size_t EpgTranslationNameLimit = 31;

struct ChannelRecord {
  std::int32_t Id = 0;
  std::string Name;  // UTF-8 of the code-page text
  std::int32_t NetworkId = 0;
  std::int32_t TransportStreamId = 0;
  std::int32_t ServiceId = 0;
  std::int32_t Cni = 0;
  std::string EpgTranslationName;  // UTF-8 of the code-page text
  bool HasVideo = false;
  bool HasAudio = false;
  bool HasTeleText = false;

  friend bool operator==(const ChannelRecord&, const ChannelRecord&) = default;
};

using TChannelList = std::list<ChannelRecord>;

// The record's fields from the entry; the three flags are the family's to give.
ChannelRecord ChannelRecordFromEntry(TRawChannelEntry entry);

}  // namespace qv
