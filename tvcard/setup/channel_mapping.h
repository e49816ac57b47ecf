#pragma once
// The pairs of TV-card channels and guide channels the set-up program edits. A TV-card channel
// is reached by its index in the script interface's channel list, a guide channel by its row
// of the product channel table. Pairs made by hand or automatically use each channel once;
// pairs restored from channels.dat are kept as they were saved.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tvcard/setup/channel_table.h"
#include "tvcard/setup/name_table.h"

namespace qv {

struct TCardChannel {
  std::string Name;
  std::int32_t Id = 0;
};

struct TChannelPair {
  std::size_t Row = 0;    // of the product channel table
  std::size_t Index = 0;  // of the TV-card channel list

  friend bool operator==(const TChannelPair&, const TChannelPair&) = default;
};

enum class TAddResult { Added, ProgramChannelPaired, CardChannelPaired };

class TChannelMapping {
public:
  void SetCardChannels(std::vector<TCardChannel> channels);
  const std::vector<TCardChannel>& CardChannels() const { return cardChannels_; }
  const std::vector<TChannelPair>& Pairs() const { return pairs_; }
  void Clear() { pairs_.clear(); }

  // Looks at the pairs in order, each for both channels, and adds nothing when one of them is
  // paired already.
  TAddResult Add(TChannelPair pair);
  void RemoveAt(std::size_t position);
  // Pairs every TV-card channel whose name equals a guide channel's short name (the first such
  // row) unless either is paired; returns how many it paired.
  int AutoAssign();
  // The saved pairs of the device type, those whose channel id and KANUM are still known. A
  // file written for another device type drops every pair.
  void Load(const CChannelTable& table, std::int32_t deviceType);

  // The pairs as channels.dat holds them, for the device type.
  CChannelTable ChannelTable(std::int32_t deviceType) const;
  // Every TV-card channel's name, paired or not.
  CNameTable NameTable() const;

private:
  TAddResult Check(TChannelPair pair) const;
  std::vector<TCardChannel> cardChannels_;
  std::vector<TChannelPair> pairs_;
};

}  // namespace qv
