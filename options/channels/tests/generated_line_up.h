#pragma once
// A large line-up made on the spot: channels of several countries and kinds with names that
// share words, as a real channel file holds them.
#include <string>
#include <vector>

#include "foundation/listings/ch_setup.h"
#include "foundation/listings/tests/channel_files.h"

namespace qv::test {

inline void LoadGeneratedLineUp(TChSetup& channels, int count) {
  static const char* const Words[] = {"Sport", "Kino", "Nachrichten", "Musik", "Kinder", "Doku", "Regional",
                                      "Serien", "Kultur", "Reise", "Wetter", "Shop"};
  static const std::uint16_t Countries[] = {1, 1, 1, 2, 3, 7, 9, 11};
  std::vector<TChannelEntry> entries;
  entries.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const std::string name = std::string(Words[(i * 7) % std::size(Words)]) + " " + std::to_string(i + 1);
    entries.push_back({1000 + i, 2000 + i, name, Countries[i % std::size(Countries)],
                       static_cast<std::uint8_t>(i % 19), "DE"});
  }
  TMemoryStream stream(ChannelFile(entries));
  channels.LoadFromStream(&stream);
}

}  // namespace qv::test
