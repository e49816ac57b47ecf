/*
 * Keeps the pairs between the card's channels and the rows of the product channel table, and turns
 * them into the saved tables and back. Pairs point at card channels by position, so the channel
 * list has to be set before pairs are assigned or loaded.
 */
#include "tvcard/setup/channel_mapping.h"

#include <algorithm>

#include "tvcard/setup/product_channel_table.h"

namespace qv {

// Old pairs hold positions in the old list and would point at other channels, so they go.
void TChannelMapping::SetCardChannels(std::vector<TCardChannel> channels) {
  cardChannels_ = std::move(channels);
  pairs_.clear();
}

TAddResult TChannelMapping::Check(TChannelPair pair) const {
  for (const TChannelPair& existing : pairs_) {
    if (existing.Row == pair.Row) return TAddResult::ProgramChannelPaired;
    if (existing.Index == pair.Index) return TAddResult::CardChannelPaired;
  }
  return TAddResult::Added;
}

TAddResult TChannelMapping::Add(TChannelPair pair) {
  const TAddResult result = Check(pair);
  if (result == TAddResult::Added) pairs_.push_back(pair);
  return result;
}

// A position past the end is ignored.
void TChannelMapping::RemoveAt(std::size_t position) {
  if (position < pairs_.size()) pairs_.erase(pairs_.begin() + static_cast<std::ptrdiff_t>(position));
}

// Going through Add keeps earlier pairs; of two card channels with the same name the first wins.
int TChannelMapping::AutoAssign() {
  int assigned = 0;
  for (std::size_t index = 0; index < cardChannels_.size(); ++index) {
    const auto row = FindRowByShortName(cardChannels_[index].Name);
    if (row && Add({*row, index}) == TAddResult::Added) ++assigned;
  }
  return assigned;
}

void TChannelMapping::Load(const CChannelTable& table, std::int32_t deviceType) {
  pairs_.clear();
  for (const TChannelTableEntry& entry : table.Entries()) {
    // Entries before the mismatch may already be restored, so they are dropped too.
    if (entry.DeviceType != deviceType) {
      pairs_.clear();
      return;
    }
    const auto channel = std::ranges::find(cardChannels_, entry.ChannelId, &TCardChannel::Id);
    const auto row = FindRowByKanum(entry.Kanum);
    if (channel != cardChannels_.end() && row)
      pairs_.push_back({*row, static_cast<std::size_t>(channel - cardChannels_.begin())});
  }
}

CChannelTable TChannelMapping::ChannelTable(std::int32_t deviceType) const {
  CChannelTable table;
  for (const TChannelPair& pair : pairs_) {
    // Skips pairs whose position is not in the card's list.
    if (pair.Index < cardChannels_.size())
      table.Add({ProductChannelTable()[pair.Row].Kanum, deviceType, cardChannels_[pair.Index].Id});
  }
  return table;
}

CNameTable TChannelMapping::NameTable() const {
  CNameTable names;
  for (const TCardChannel& channel : cardChannels_) names.SetName(channel.Id, channel.Name);
  return names;
}

}  // namespace qv
