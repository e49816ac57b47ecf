/*
 * Builds postal files from the inside out: the body functions turn regions, line-ups and head-ends
 * into bytes, AppendPostalRecord frames a body with type and length, and PackPostalFile compresses
 * the finished payload. The fields and their order must stay in step with the reader in
 * postals.cpp. Counts must fit their fields: at most 255 head-ends in a region and 65535 entries
 * in a section. MakeDemoPostalFile runs the whole path on data drawn from a seeded generator.
 */
#include "options/postal/postal_writer.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

#include "foundation/codecs/compressor.h"
#include "options/postal/postals.h"
#include "platform/core/text.h"

namespace qv {
namespace {

constexpr int PostalCodesPerFile = 500;

// Copies the value's memory as it is, so fields follow one another unpadded and in the machine's
// byte order.
template <typename T>
void Put(TPostalBytes& Bytes, T Value) {
  std::uint8_t raw[sizeof Value];
  std::memcpy(raw, &Value, sizeof Value);
  Bytes.insert(Bytes.end(), raw, raw + sizeof Value);
}

void PutShortText(TPostalBytes& Bytes, const std::string& Text) {
  std::string raw = Utf8ToWin1252(Text);
  // The length is a single byte. The cut comes after the conversion, when one byte is one
  // character, so it cannot split one.
  if (raw.size() > 255) raw.resize(255);
  Put<std::uint8_t>(Bytes, static_cast<std::uint8_t>(raw.size()));
  Bytes.insert(Bytes.end(), raw.begin(), raw.end());
}

// NaN fails these comparisons, so such a position falls through to the section with the full
// double.
bool IsWhole(double Value, double Limit) { return Value >= 0 && Value <= Limit && std::floor(Value) == Value; }

// The first of the five sections that holds the entry without loss.
int SectionOf(const TLineupEntry& Entry) {
  // Only the last section has room for a 32-bit id, whatever the position.
  if (Entry.ChannelId < 0 || Entry.ChannelId > 0xFFFF) return 4;
  if (Entry.Position == 0) return 0;
  if (IsWhole(Entry.Position, 0xFF)) return 1;
  if (IsWhole(Entry.Position, 0xFFFF)) return 2;
  const double hundredths = std::round(Entry.Position * 100);
  // The division is the one the reader does, so equality means no loss: 2.01 gives 201 and comes
  // back as 2.01, while 2.125 rounds to 213, comes back as 2.13 and needs the double.
  if (IsWhole(hundredths, 0xFFFF) && hundredths / 100 == Entry.Position) return 3;
  return 4;
}

}  // namespace

void AppendPostalRecord(TPostalBytes& Payload, std::uint8_t Type, const TPostalBytes& Body) {
  Put<std::uint8_t>(Payload, Type);
  // Counts the body alone, without the five bytes of type and length.
  Put<std::int32_t>(Payload, static_cast<std::int32_t>(Body.size()));
  Payload.insert(Payload.end(), Body.begin(), Body.end());
}

TPostalBytes ZipRegionBody(std::int32_t Code, const std::vector<std::int32_t>& HeadEndIds, bool SpareField) {
  TPostalBytes body;
  // The sign tells the reader whether the eight spare bytes follow. Code 0 cannot be negated, so
  // it must be written with the spare field.
  Put<std::int32_t>(body, SpareField ? Code : -Code);
  if (SpareField) body.resize(body.size() + 8);
  Put<std::uint8_t>(body, static_cast<std::uint8_t>(HeadEndIds.size()));
  for (std::int32_t id : HeadEndIds) Put<std::int32_t>(body, id);
  return body;
}

TPostalBytes LineupBlockBody(const std::vector<TLineupEntry>& Entries) {
  // Grouping by section means that the order of Entries survives only within a section.
  std::vector<TLineupEntry> sections[5];
  for (const TLineupEntry& entry : Entries) sections[SectionOf(entry)].push_back(entry);
  TPostalBytes body = {'-'};
  for (int section = 0; section < 5; ++section) {
    // Empty sections write their zero count too, since the reader expects five counts in turn.
    Put<std::uint16_t>(body, static_cast<std::uint16_t>(sections[section].size()));
    for (const TLineupEntry& entry : sections[section]) {
      if (section == 4) {
        Put<std::int32_t>(body, entry.ChannelId);
        Put<double>(body, entry.Position);
        continue;
      }
      // Section 0 ends here: its entries have no position field and are read back with position 0.
      Put<std::uint16_t>(body, static_cast<std::uint16_t>(entry.ChannelId));
      if (section == 1) Put<std::uint8_t>(body, static_cast<std::uint8_t>(entry.Position));
      if (section == 2) Put<std::uint16_t>(body, static_cast<std::uint16_t>(entry.Position));
      if (section == 3) Put<std::uint16_t>(body, static_cast<std::uint16_t>(std::round(entry.Position * 100)));
    }
  }
  return body;
}

TPostalBytes HeadEndBody(const TPostalHeadEnd& HeadEnd) {
  // The version byte; the reader ignores a head-end that starts with another value.
  TPostalBytes body = {1};
  Put<std::int32_t>(body, HeadEnd.Id);
  PutShortText(body, HeadEnd.Name1);
  PutShortText(body, HeadEnd.Name2);
  PutShortText(body, HeadEnd.Name3);
  body.resize(body.size() + 8);
  Put<std::uint16_t>(body, HeadEnd.Number);
  for (const TPostalLineup& lineup : HeadEnd.Lineups) {
    const TPostalBytes block = lineup.RepeatLastBlock ? TPostalBytes{'+'} : LineupBlockBody(lineup.Entries);
    AppendPostalRecord(body, static_cast<std::uint8_t>(LineupKindTag(lineup.Kind)), block);
  }
  return body;
}

TPostalBytes PackPostalFile(TPostalBytes Payload) {
  TCompressor().PackStream(Payload, TCompressor::ModeCompressed);
  return Payload;
}

TPostalBytes MakeDemoPostalFile(const TDemoPostalOptions& Options) {
  static const char* const Firms[] = {"Kabel Nord", "Rheinkabel", "Alpenfunk", "Elbe Netz", "Mainwelle",
                                      "Sat Direkt", "Antenne Süd", "Stadtnetz"};
  static const char* const Places[] = {"Hamburg", "Köln", "München", "Dresden", "Frankfurt", "Berlin", "Stuttgart"};
  std::mt19937 random(Options.Seed);
  // The inner max keeps the remainder from dividing by zero.
  auto below = [&](int limit) { return static_cast<int>(random() % static_cast<unsigned>(std::max(1, limit))); };
  const int headEnds = std::max(1, Options.HeadEnds);
  const int channels = std::max(1, Options.Channels);

  TPostalBytes payload;
  const int firstCode = Options.Group * PostalCodesPerFile;
  for (int code = firstCode; code < firstCode + PostalCodesPerFile; ++code) {
    std::vector<std::int32_t> ids;
    const int count = 2 + below(3);
    // The picks may coincide; the reader keeps a repeated id once.
    for (int i = 0; i < count; ++i) ids.push_back(1000 + below(headEnds));
    // Even codes carry the spare field and odd ones are negated, so a file holds both forms.
    AppendPostalRecord(payload, 1, ZipRegionBody(code, ids, code % 2 == 0));
  }
  for (int i = 0; i < headEnds; ++i) {
    TPostalHeadEnd headEnd;
    headEnd.Id = 1000 + i;
    headEnd.Name1 = Firms[i % std::size(Firms)];
    headEnd.Name2 = Places[(i / std::size(Firms) + i) % std::size(Places)];
    headEnd.Number = static_cast<std::uint16_t>(i);
    // A cable line-up of the channels in a shuffled order, numbered from 1 with a few
    // sub-channels ("2.01").
    TPostalLineup cable;
    cable.Kind = static_cast<std::uint8_t>(1 + i % 6);
    std::vector<std::int32_t> order(static_cast<std::size_t>(channels));
    for (int c = 0; c < channels; ++c) order[static_cast<std::size_t>(c)] = c + 1;
    std::shuffle(order.begin(), order.end(), random);
    // With 36 channels, below(9) drops 0 to 8 of them, so 28 to 36 are carried.
    const int carried = channels - below(std::max(1, channels / 4));
    for (int c = 0; c < carried; ++c) {
      // Each tenth entry becomes a sub-channel of the one before: c = 8 gives 9 and c = 9 gives
      // 9.01.
      const double position = c % 10 == 9 ? c + 0.01 : c + 1;
      cable.Entries.push_back({order[static_cast<std::size_t>(c)], position});
    }
    headEnd.Lineups.push_back(cable);
    // Must directly follow the cable line-up, the block that "+" repeats. For i = 3 that is kind
    // 4, repeated as kind 5.
    if (i % 3 == 0) headEnd.Lineups.push_back({static_cast<std::uint8_t>(1 + (i + 1) % 6), {}, true});
    if (i % 4 == 1) {
      TPostalLineup satellite{lkSatellite, {}, false};
      for (int c = 1; c <= channels; ++c) satellite.Entries.push_back({c, static_cast<double>(100 + c)});
      headEnd.Lineups.push_back(satellite);
    }
    if (i % 5 == 2) {
      TPostalLineup broadcast{lkBroadcast, {}, false};
      for (int c = 1; c <= std::min(channels, 12); ++c) broadcast.Entries.push_back({c, static_cast<double>(c)});
      headEnd.Lineups.push_back(broadcast);
    }
    AppendPostalRecord(payload, 2, HeadEndBody(headEnd));
  }
  return PackPostalFile(std::move(payload));
}

std::string PostalFileName(int Group, int Day) {
  char name[32];
  // The remainders hold the numbers to their digits: group 7 on day 1234 gives
  // "line_US_007_01234.dat".
  std::snprintf(name, sizeof name, "line_US_%03d_%05d.dat", Group % 1000, Day % 100000);
  return name;
}

}  // namespace qv
