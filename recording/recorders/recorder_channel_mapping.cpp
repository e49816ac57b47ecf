// Between the program's channel ids and the recorder's own channel positions.
#include <stdexcept>
#include <vector>

#include "foundation/base/number_utils.h"
#include "recording/recorders/recorder.h"

namespace qv {

namespace {

// Equals the default of posF in a mapping entry, so an entry without a position is recognised by
// exact comparison.
constexpr double NoPosition = -1.0;

// Throws when the text is not a number. Both callers hold the list lock at that moment, and their
// guard releases it as the exception passes.
double PositionNumber(const std::string& text) {
  double value = 0;
  if (!TryStrToFloat(text, value)) {
    throw std::invalid_argument("'" + text + "' is not a valid floating point value");
  }
  return value;
}

}  // namespace

// Sources are tried in order: posF, then posS read as a number, then posI. With posF -1, posS
// empty and posI 7 the item gets 7 and "7"; with posS "12" it gets 12 and keeps the text. An item
// whose channel is not allocated stays unchanged.
void TRecorder::MapChannelToRecorder(TSIFI& Item) const {
  const TSharedListsGuard guard(*this);
  if (!ChannelAllocation || !SupportsChannelMap) return;
  const int index = ChannelAllocation->IndexOf(Item.ChID);
  if (index < 0) return;
  const TChannelMappingEntry& entry = *ChannelAllocation->Entry(index);
  Item.ChannelPos = entry.posF;
  Item.ChannelPos2 = entry.posS;
  if (Item.ChannelPos == NoPosition && !Item.ChannelPos2.empty()) {
    Item.ChannelPos = PositionNumber(Item.ChannelPos2);
  }
  if (Item.ChannelPos == NoPosition && entry.posI != -1) Item.ChannelPos = entry.posI;
  if (Item.ChannelPos2.empty() && Item.ChannelPos != NoPosition) {
    Item.ChannelPos2 = FloatToStrGeneral(Item.ChannelPos);
  }
}

void TRecorder::MapRecorderToChannel(TSIFI& Item) const {
  const TSharedListsGuard guard(*this);
  // An item that already has a channel id keeps it, so mapping the same item again does no harm.
  if (!ChannelAllocation || Item.ChID != 0 || !SupportsChannelMap) return;
  // The number is filled in first because posF and posI are compared with it below.
  if (Item.ChannelPos == NoPosition && !Item.ChannelPos2.empty()) {
    Item.ChannelPos = PositionNumber(Item.ChannelPos2);
  }
  // Every match overwrites the one before: the last one wins.
  for (int i = 0; i < ChannelAllocation->GetCount(); ++i) {
    const TChannelMappingEntry& entry = *ChannelAllocation->Entry(i);
    if (entry.posF == Item.ChannelPos || entry.posS == Item.ChannelPos2 ||
        entry.posI == Item.ChannelPos) {
      Item.ChID = ChannelAllocation->GetKey(i);
    }
  }
}

std::int32_t TRecorder::ResolveItemChannels() {
  if (!Items || !SupportsChannelMap) return 0;
  for (const auto& item : *Items) MapRecorderToChannel(*item);
  return 0;
}

// With ":" as the set, "Wer wird's: A" first becomes "Wer wird s  A" and then "Wer wird s A". The
// apostrophe is replaced whatever set is given. Result may be the same string as Text, since it is
// cleared only after Text has been read.
void TRecorder::StripCharacters(const std::string& Text, const std::string& Characters,
                                std::string& Result) {
  // The set is UTF-8: split it into its characters of one byte or more.
  std::vector<std::string> set{"'"};
  for (std::size_t at = 0; at < Characters.size();) {
    std::size_t length = 1;
    // Bytes of the form 10xxxxxx continue a UTF-8 character: "ä" is two bytes and must enter the
    // set as one piece, or half of it could match inside another letter.
    while (at + length < Characters.size() &&
           (static_cast<unsigned char>(Characters[at + length]) & 0xC0) == 0x80) {
      ++length;
    }
    set.push_back(Characters.substr(at, length));
    at += length;
  }
  std::string text;
  for (std::size_t at = 0; at < Text.size();) {
    std::size_t matched = 0;
    for (const std::string& character : set) {
      if (Text.compare(at, character.size(), character) == 0) matched = character.size();
    }
    // A matched character gives one blank however many bytes it has, and all its bytes are
    // skipped. Other text is copied byte by byte, which keeps its longer characters whole.
    text += matched ? ' ' : Text[at];
    at += matched ? matched : 1;
  }
  // One left-to-right pass: each pair of blanks becomes one (four blanks become two).
  Result.clear();
  for (std::size_t at = 0; at < text.size(); ++at) {
    Result += text[at];
    // Skipping the second blank of a pair means three blanks become two, not one.
    if (text[at] == ' ' && at + 1 < text.size() && text[at + 1] == ' ') ++at;
  }
}

}  // namespace qv
