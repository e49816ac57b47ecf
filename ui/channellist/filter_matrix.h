#pragma once
// The filter a dialog attaches to a channel list: a search text over the names, a country and
// a mask of channel kinds.
#include "foundation/listings/channel.h"

#include <cstdint>
#include <string>

namespace qv {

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

  bool Matches(const TChannel& channel) const;
};

}  // namespace qv
