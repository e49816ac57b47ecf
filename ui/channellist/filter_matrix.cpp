#include "ui/channellist/filter_matrix.h"

#include <string_view>

namespace qv {
namespace {

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

}  // namespace

bool TFilterMatrix::Matches(const TChannel& channel) const {
  if (Country != 0 && channel.Country != Country) return false;
  if (CharacterMask != 0 && (channel.Charakter >= 32 || (CharacterMask & (1u << channel.Charakter)) == 0))
    return false;
  if (SearchText.empty()) return true;
  const std::string wanted = LowerAscii(SearchText);
  for (const std::string* name : {&channel.NameShort, &channel.PreferredName, &channel.NameLong})
    if (LowerAscii(*name).find(wanted) != std::string::npos) return true;
  return false;
}

}  // namespace qv
