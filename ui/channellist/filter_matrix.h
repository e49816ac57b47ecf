#pragma once
// The filter a dialog attaches to a channel list: a search text over the names, a country and
// a mask of channel kinds.
#include "foundation/listings/channel.h"

#include <array>
#include <cstdint>
#include <string>

namespace qv {

// A channel's short, preferred and long name folded as a search compares them; a list makes
// them once for all the keystrokes of a search.
using TSearchNames = std::array<std::string, 3>;
TSearchNames SearchNamesOf(const TChannel& channel);

class TFilterMatrix {
public:
  // When not empty, a channel shows only if the text occurs in its short, preferred or long
  // name; only A to Z are folded to lower case on both sides.
  std::string SearchText;
  // Channels the last rebuild showed.
  std::int32_t MatchCount = 0;
  // When not 0, only channels of this country.
  std::int32_t Country = 0;
  // When not 0, only channels whose kind is below 32 and whose bit is set (bits 0 to 18).
  std::uint32_t CharacterMask = 0x7FFFF;
};

// One pass of a filter over a channel list, with the search text folded once for all channels.
class TFilterPass {
public:
  explicit TFilterPass(const TFilterMatrix& filter);
  // Names are SearchNamesOf(channel).
  bool Matches(const TChannel& channel, const TSearchNames& names) const;

private:
  const TFilterMatrix& filter_;
  std::string wanted_;
};

}  // namespace qv
