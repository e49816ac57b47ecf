#pragma once
// The media-centre edition, chosen by the command-line switch "-tlmr": fewer features, German
// forced, its own recorder, and channel groups from the media-centre software's channel list.
#include "download/editions/modifier.h"

namespace qv {

class TModifierTellmar : public TModifier {
public:
  // Where the media-centre software names its channel-id list file (value "kanum").
  static constexpr const char* ChannelListKey = "Software\\Tellmar\\Tellmar Hub\\epg\\";
  // Ids per edition group.
  static constexpr int GroupSize = 111;

  TModifierTellmar();
  // Groups "Gruppe1", "Gruppe2", ... of GroupSize channels each from the channel-id list file
  // (one KANUM id a line; blank lines, lines with "//" and ids that are not above 0 are
  // skipped); nothing when the registry value or the file is missing or the file is empty.
  std::optional<std::vector<std::string>> GetChannelGroups() const override;
};

}  // namespace qv
