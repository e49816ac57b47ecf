#pragma once
// The sort orders of the channel list and their comparisons.
#include "foundation/base/int_obj_list.h"
#include "foundation/listings/channel.h"

#include <cstdint>
#include <string_view>

namespace qv {

enum class TChannelSortBy : std::uint8_t {
  sorNone,
  sorIndividual,
  sorSortID,
  sorNameShort,
  sorNameLong,
  sorImpIdent,
  sorID,
  sorKANUM,
  sorTimeShift,
  sorCountry,
  sorLanguageID,
  sorCharakter,
  sorFileGrpID,
  sorDataRights,
};

// -1, 0 or 1: byte by byte after mapping a to z onto A to Z; a text that begins a longer one
// comes first.
int CompareChannelTexts(std::string_view a, std::string_view b);
// -1, 0 or 1 for the key of the order; 0 for sorNone and sorIndividual.
int CompareChannels(TChannelSortBy sortBy, const TChannel& a, const TChannel& b);
// Sorts a list of channel objects (unsorted afterwards); sorNone and sorIndividual leave it.
void SortChannelList(TIntObjList& list, TChannelSortBy sortBy);

}  // namespace qv
