/*
 * Decides whether a channel passes the filter: country, kind and search text must all agree, and
 * the text needs to occur in just one of the three names. SearchNamesOf and the TFilterPass
 * constructor fold both sides alike, so Matches can use a plain substring search.
 */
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

TSearchNames SearchNamesOf(const TChannel& channel) {
  return {LowerAscii(channel.NameShort), LowerAscii(channel.PreferredName), LowerAscii(channel.NameLong)};
}

// Keeps a reference, so the filter must outlive the pass; the folded text is fixed here, while
// country and mask are read at each match.
TFilterPass::TFilterPass(const TFilterMatrix& filter) : filter_(filter), wanted_(LowerAscii(filter.SearchText)) {}

bool TFilterPass::Matches(const TChannel& channel, const TSearchNames& names) const {
  if (filter_.Country != 0 && channel.Country != filter_.Country) return false;
  // Kinds from 32 up are rejected first, as shifting a 32-bit value that far is undefined. Kind 3
  // tests bit 8 of the mask.
  if (filter_.CharacterMask != 0 &&
      (channel.Charakter >= 32 || (filter_.CharacterMask & (1u << channel.Charakter)) == 0))
    return false;
  if (wanted_.empty()) return true;
  for (const std::string& name : names)
    if (name.find(wanted_) != std::string::npos) return true;
  return false;
}

}  // namespace qv
