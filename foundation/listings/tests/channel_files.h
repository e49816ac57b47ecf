#pragma once
// Channel files made on the spot: tagged items in the older data-file container.
#include <string>

#include "foundation/codecs/compressor.h"
#include "foundation/listings/ch_setup.h"
#include "foundation/graphics/tests/test_images.h"
#include "platform/core/text.h"

namespace qv::test {

// A UTF-8 text as the Windows-1252 bytes the files hold.
inline TBytes Text(const std::string& text) {
  const std::string stored = Utf8ToWin1252(text);
  return TBytes(stored.begin(), stored.end());
}

inline TBytes Int32(std::int32_t value) {
  TBytes bytes;
  PutLE(bytes, static_cast<std::uint32_t>(value), 4);
  return bytes;
}

struct TChannelEntry {
  std::int32_t id = 0;
  std::int32_t kanum = 0;
  std::string nameShort;
  std::uint16_t country = 0;
  std::uint8_t charakter = 18;
  std::string fileGroup;
};

inline TBytes ChannelRecord(const TChannelEntry& c) {
  TBytes record;
  PutItem(record, 30, Int32(c.id));
  PutItem(record, 39, Int32(c.kanum));
  PutItem(record, 32, Text(c.nameShort));
  PutItem(record, 48, {static_cast<std::uint8_t>(c.country), static_cast<std::uint8_t>(c.country >> 8)});
  PutItem(record, 52, {c.charakter});
  PutItem(record, 58, Text(c.fileGroup));
  return record;
}

// The older container without compression or cipher: scrambled bytes, interleave step 1.
inline TBytes LegacyContainer(const TBytes& content) {
  constexpr std::uint32_t Seed = 20240601;
  TBytes file{'Q', 'V', 'R', '='};
  TScrambleRandom random(Seed);
  for (const std::uint8_t b : content) file.push_back(static_cast<std::uint8_t>(b ^ random.Next()));
  file.push_back(0);
  PutLE(file, Seed, 4);
  PutLE(file, 1, 2);
  PutLE(file, 9, 2);
  return file;
}

// A channel file of version 11 with the given channels and items after them.
inline TBytes ChannelFile(const std::vector<TChannelEntry>& channels, const TBytes& moreItems = {}) {
  TBytes content{11};
  for (const TChannelEntry& c : channels) PutItem(content, 62, ChannelRecord(c));
  content.insert(content.end(), moreItems.begin(), moreItems.end());
  return LegacyContainer(content);
}

// The group line that holds channels 1..count, in that order, under the name "Alle".
inline std::string GroupOfFirstChannels(int count) {
  std::string group = "group=[Alle]=";
  for (int id = 1; id <= count; ++id) group += std::to_string(id) + ";";
  return group;
}

// Channels 1..count ("Sender N", KANUM 100 + N, German) in one group, which is selected.
inline void LoadNumberedLineUp(TChSetup& channels, int count) {
  std::vector<TChannelEntry> entries;
  for (int id = 1; id <= count; ++id) entries.push_back({id, 100 + id, "Sender " + std::to_string(id), 49, 18, "DE"});
  TMemoryStream stream(ChannelFile(entries));
  channels.LoadFromStream(&stream);
  channels.LoadGroups({GroupOfFirstChannels(count)});
  channels.SelectGroup(0);
}

}  // namespace qv::test
