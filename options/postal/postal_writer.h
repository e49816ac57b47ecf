#pragma once
// Writes postal files, for the tests, the benchmark and the demo data: records, line-up blocks
// in their narrowest sections, and a made-up postal file for 500 postal codes.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qv {

using TPostalBytes = std::vector<std::uint8_t>;

struct TLineupEntry {
  std::int32_t ChannelId = 0;
  double Position = 0;
  bool operator==(const TLineupEntry&) const = default;
};

struct TPostalLineup {
  std::uint8_t Kind = 0;  // TLineupKind
  std::vector<TLineupEntry> Entries;
  // Written as "+", the copy of the head-end's last "-" block, instead of its entries.
  bool RepeatLastBlock = false;
};

struct TPostalHeadEnd {
  std::int32_t Id = 0;
  std::string Name1, Name2, Name3;  // UTF-8
  std::uint16_t Number = 0;
  std::vector<TPostalLineup> Lineups;
};

// One record: type, length, body.
void AppendPostalRecord(TPostalBytes& Payload, std::uint8_t Type, const TPostalBytes& Body);
// A zip-region body; without the spare field the code is written negated.
TPostalBytes ZipRegionBody(std::int32_t Code, const std::vector<std::int32_t>& HeadEndIds, bool SpareField = true);
// A "-" line-up body: every entry in the narrowest of the five sections that holds it.
TPostalBytes LineupBlockBody(const std::vector<TLineupEntry>& Entries);
TPostalBytes HeadEndBody(const TPostalHeadEnd& HeadEnd);
// The container around a payload of records, as the data servers deliver it.
TPostalBytes PackPostalFile(TPostalBytes Payload);

struct TDemoPostalOptions {
  int Group = 0;        // the file covers the postal codes Group * 500 to Group * 500 + 499
  int Channels = 36;    // the line-ups carry channel ids 1 .. Channels
  int HeadEnds = 24;    // head-ends in the file
  unsigned Seed = 1;
};
// Every postal code of the group served by two to four head-ends; each head-end has a cable
// line-up of one or two kinds (the second often a "+" copy), and some a satellite or broadcast
// line-up. Names and line-ups are made up, the same for the same options.
TPostalBytes MakeDemoPostalFile(const TDemoPostalOptions& Options);
// "line_US_GGG_DDDDD.dat": the line-up file name of a postal group on a day.
std::string PostalFileName(int Group, int Day);

}  // namespace qv
