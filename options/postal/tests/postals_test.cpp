/*
 * Builds postal files in memory, loads them through TPostals and compares the lists that come out.
 * The helpers stack up in layers: raw bytes, a framed sub-record, a head-end body, then a sequence
 * of records that PackPostalFile wraps and LoadFromFileBytes takes apart again. Well-formed bodies
 * come from the writer's functions, while odd or cut ones are spelled out byte by byte, since the
 * writer would not produce them. Loads add to what a TPostals already holds, so a test that reuses
 * one calls Clear wherever the earlier records would disturb its counts.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "options/postal/postal_writer.h"
#include "options/postal/postals.h"
#include "platform/core/tests/temp_folder.h"

namespace qv {
namespace {

// Takes int so that character literals and values up to 255 can stand in one list without a
// narrowing error; each is cut down to its low byte.
TPostalBytes Bytes(std::initializer_list<int> Values) {
  TPostalBytes bytes;
  for (int value : Values) bytes.push_back(static_cast<std::uint8_t>(value));
  return bytes;
}

// Copies the value in the host's own byte order. The 16-bit counts written by hand in these tests
// are low byte first, so the two agree on a little-endian host.
TPostalBytes Int32(std::int32_t Value) {
  TPostalBytes bytes(4);
  std::memcpy(bytes.data(), &Value, 4);
  return bytes;
}

// A is taken by value, so a named block used in several sums stays as it was while the copy grows.
TPostalBytes operator+(TPostalBytes A, const TPostalBytes& B) {
  A.insert(A.end(), B.begin(), B.end());
  return A;
}

// A line-up sub-record of the tag.
TPostalBytes SubRecord(char Tag, const TPostalBytes& Body) {
  // Sub-records have the same frame as the records around them (one type byte, an int32 length,
  // the body), so the writer's record function serves for both.
  TPostalBytes bytes;
  AppendPostalRecord(bytes, static_cast<std::uint8_t>(Tag), Body);
  return bytes;
}

// A version 1 head-end up to its number, then the sub-records.
TPostalBytes HeadEndWith(std::int32_t Id, const TPostalBytes& SubRecords) {
  // No line-ups are set, so HeadEndBody ends after the number and the bytes added behind it are
  // read as the first sub-records. The umlaut in Name1 lets a test see that UTF-8 text comes
  // through unchanged.
  TPostalHeadEnd headEnd;
  headEnd.Id = Id;
  headEnd.Name1 = "Kabel Süd";
  headEnd.Name2 = "Ulm";
  return HeadEndBody(headEnd) + SubRecords;
}

// Keeps the order given, which matters where a test expects one record to end the load before the
// next. The result is still unwrapped and has to go through PackPostalFile.
TPostalBytes Payload(const std::vector<std::pair<std::uint8_t, TPostalBytes>>& Records) {
  TPostalBytes payload;
  for (const auto& [type, body] : Records) AppendPostalRecord(payload, type, body);
  return payload;
}

// Goes by EntryCount and expects GetEntry to succeed for each index below it, so a count that
// disagrees with the stored entries fails here too.
std::vector<TLineupEntry> Entries(const THeadEnd& HeadEnd, std::uint8_t Kind) {
  std::vector<TLineupEntry> entries;
  for (int i = 0; i < HeadEnd.EntryCount(Kind); ++i) {
    TLineupEntry entry;
    EXPECT_TRUE(HeadEnd.GetEntry(Kind, i, entry.ChannelId, entry.Position));
    entries.push_back(entry);
  }
  return entries;
}

TEST(PostalsTest, ZipRegionCodesSpareFieldAndRepeatedIds) {
  struct Case {
    const char* name;
    TPostalBytes body;
    std::int32_t code;
    std::vector<std::int32_t> ids;
  } cases[] = {
      {"negative code has no spare field", Int32(-12345) + Bytes({2}) + Int32(7) + Int32(8), 12345, {7, 8}},
      {"positive code skips 8 bytes", Int32(12345) + Bytes({9, 9, 9, 9, 9, 9, 9, 9, 1}) + Int32(7), 12345, {7}},
      {"a repeated id once", ZipRegionBody(500, {3, 4, 3, 4, 5}), 500, {3, 4, 5}},
      {"cut short keeps the ids read", Int32(-20) + Bytes({3}) + Int32(1) + Bytes({0, 0}), 20, {1}},
  };
  // In the last case the count promises three ids, but after the first only two bytes follow. The
  // load still returns true, because the damage lies inside a record whose own length is right.
  for (const Case& c : cases) {
    TPostals postals;
    ASSERT_TRUE(postals.LoadFromFileBytes(PackPostalFile(Payload({{1, c.body}})))) << c.name;
    ASSERT_EQ(postals.ZipRegions.Count(), 1) << c.name;
    EXPECT_EQ(postals.ZipRegions[0].Code, c.code) << c.name;
    EXPECT_EQ(postals.ZipRegions[0].HeadEndIds, c.ids) << c.name;
  }
}

TEST(PostalsTest, SelectRegionFindsExactCodesAndKnownHeadEnds) {
  TPostals postals;
  // Region 80331 names 12 before 11 and also 99, which has no head-end. HeadEnds itself is sorted
  // by id, so the expected 12, 11 shows that Selection follows the region's order and not the
  // list's.
  ASSERT_TRUE(postals.LoadFromFileBytes(PackPostalFile(Payload({{1, ZipRegionBody(80331, {12, 99, 11})},
                                                                {1, ZipRegionBody(80333, {98})},
                                                                {2, HeadEndWith(12, {})},
                                                                {2, HeadEndWith(11, {})}}))));
  // The code lies between the two loaded ones, so a search that settled for its insertion point
  // would wrongly return a region.
  EXPECT_FALSE(postals.SelectRegion(80332));
  EXPECT_TRUE(postals.Selection.empty());
  // Head-end ids without a record are left out.
  ASSERT_TRUE(postals.SelectRegion(80331));
  ASSERT_EQ(postals.Selection.size(), 2u);
  EXPECT_EQ(postals.Selection[0]->Id, 12);
  EXPECT_EQ(postals.Selection[1]->Id, 11);
  EXPECT_EQ(postals.Selection[0]->Name1, "Kabel Süd");
  // True means that the region exists, not that it has head-ends: 98 is unknown, so the two
  // pointers selected before are gone and nothing replaces them.
  EXPECT_TRUE(postals.SelectRegion(80333));
  EXPECT_TRUE(postals.Selection.empty());
}

TEST(PostalsTest, WrittenLineupsReadBackInEverySection) {
  const std::vector<TLineupEntry> entries = {
      {5, 0}, {6, 4}, {7, 300}, {8, 2.01}, {70000, 1}, {9, 1.5}, {10, 2.001}, {-3, 7}};
  // The entries are given out of section order on purpose. 1.5 and 2.01 are whole hundredths (150
  // and 201) and go to section 4; 70000 and -3 do not fit a 16-bit id and 2.001 is no whole number
  // of hundredths, so these three need the wide section.
  TPostalHeadEnd written;
  written.Id = 4;
  written.Lineups = {{lkDigital, entries, false}};
  TPostals postals;
  ASSERT_TRUE(postals.LoadFromFileBytes(PackPostalFile(Payload({{2, HeadEndBody(written)}}))));
  const THeadEnd& headEnd = postals.HeadEnds[0];
  // Section order: position 0, u8, u16, hundredths, then the wide entries.
  const std::vector<TLineupEntry> expected = {{5, 0},     {6, 4},   {7, 300},   {8, 2.01},
                                              {9, 1.5},   {70000, 1}, {10, 2.001}, {-3, 7}};
  // Reading goes section by section, so {9, 1.5} moves ahead of {70000, 1}. Within a section the
  // order of writing stays.
  EXPECT_EQ(Entries(headEnd, lkDigital), expected);
  EXPECT_TRUE(headEnd.ContainsChannel(lkDigital, 70000));
  EXPECT_FALSE(headEnd.ContainsChannel(lkAnalog, 70000));

  // Section 4 holds hundredths, section 1 no position at all.
  const TPostalBytes raw = Bytes({'-', 1, 0}) + Bytes({3, 0}) + Bytes({0, 0, 0, 0, 1, 0}) + Bytes({4, 0, 201, 0}) +
                           Bytes({0, 0});
  // The bytes of raw read: one entry in section 1 with id 3, empty sections 2 and 3, one entry in
  // section 4 with id 4 and 201 hundredths, which is 2.01, and an empty section 5.
  postals.Clear();
  ASSERT_TRUE(postals.LoadFromFileBytes(PackPostalFile(Payload({{2, HeadEndWith(1, SubRecord('A', raw))}}))));
  EXPECT_EQ(Entries(postals.HeadEnds[0], lkAnalog), (std::vector<TLineupEntry>{{3, 0}, {4, 2.01}}));
}

TEST(PostalsTest, RepeatedBlocksAndTags) {
  const TPostalBytes block = LineupBlockBody({{1, 1}, {2, 2}});
  const TPostalBytes repeat = Bytes({'+'});
  TPostals postals;
  ASSERT_TRUE(postals.LoadFromFileBytes(PackPostalFile(Payload({
      // "+" before any "-": empty; "+" after a block of another tag copies it.
      {2, HeadEndWith(1, SubRecord('S', repeat) + SubRecord('D', block) + SubRecord('X', repeat))},
      // A repeated tag adds its entries; another mode byte leaves the line-up empty.
      {2, HeadEndWith(2, SubRecord('A', block) + SubRecord('A', LineupBlockBody({{3, 3}})) +
                             SubRecord('B', Bytes({'*'})))},
      // The last block belongs to its own record only.
      {2, HeadEndWith(3, SubRecord('C', repeat))},
  }))));
  // Looked up by id and not by index, so these checks do not depend on where the sort puts the
  // three head-ends.
  const THeadEnd& first = *postals.HeadEnds.FindById(1);
  EXPECT_EQ(first.EntryCount(lkSatellite), 0);
  // X holds no block of its own; its two entries come from the D block just before it, in the same
  // order.
  EXPECT_EQ(Entries(first, lkDigitalRebuild), Entries(first, lkDigital));
  EXPECT_EQ(first.EntryCount(lkDigitalRebuild), 2);
  const THeadEnd& second = *postals.HeadEnds.FindById(2);
  EXPECT_EQ(Entries(second, lkAnalog), (std::vector<TLineupEntry>{{1, 1}, {2, 2}, {3, 3}}));
  EXPECT_EQ(second.EntryCount(lkBroadcast), 0);
  EXPECT_EQ(postals.HeadEnds.FindById(3)->EntryCount(lkCableReady), 0);
}

TEST(PostalsTest, SubRecordsThatCannotBeWholeAreNotRead) {
  // Length 0: the byte after the length is the next tag; too long: the same; another tag is
  // skipped by its length.
  const TPostalBytes subRecords = Bytes({'D'}) + Int32(0) + Bytes({'E'}) + Int32(3) + Bytes({'-', 0, 0}) +
                                  Bytes({'R'}) + Int32(5000) + SubRecord('S', LineupBlockBody({{9, 1}}));
  TPostals postals;
  // The trace: D has length 0, so E is taken as the next tag and its three bytes are skipped. R
  // claims 5000 bytes, more than are left, so reading goes on right behind its length, where S
  // starts a whole block.
  ASSERT_TRUE(postals.LoadFromFileBytes(PackPostalFile(Payload({{2, HeadEndWith(1, subRecords)}}))));
  const THeadEnd& headEnd = postals.HeadEnds[0];
  // Kinds 1 to 7 leave out the satellite line-up, the one that must have been filled.
  for (std::uint8_t kind = 1; kind <= 7; ++kind) EXPECT_EQ(headEnd.EntryCount(kind), 0) << int(kind);
  EXPECT_EQ(Entries(headEnd, lkSatellite), (std::vector<TLineupEntry>{{9, 1}}));
}

TEST(PostalsTest, GetEntryOutsideTheLineupLeavesTheOutputs) {
  TPostalHeadEnd written;
  written.Id = 1;
  written.Lineups = {{lkAnalog, {{4, 1}}, false}};
  TPostals postals;
  ASSERT_TRUE(postals.LoadFromFileBytes(PackPostalFile(Payload({{2, HeadEndBody(written)}}))));
  const THeadEnd& headEnd = postals.HeadEnds[0];
  // The values just outside the valid kinds 1 to 8; both must be turned down before they are used
  // as an array index.
  for (std::uint8_t kind : {0, 9}) {
    EXPECT_EQ(headEnd.EntryCount(kind), 0);
    EXPECT_FALSE(headEnd.ContainsChannel(kind, 4));
  }
  // Start values that no successful read here would give, so that a failing call that writes to
  // them is noticed.
  std::int32_t id = -1;
  double position = -1;
  // The line-up has one entry, so index 1 is the first one past its end.
  EXPECT_FALSE(headEnd.GetEntry(lkAnalog, 1, id, position));
  EXPECT_FALSE(headEnd.GetEntry(0, 0, id, position));
  EXPECT_FALSE(headEnd.GetEntry(lkAnalog, -1, id, position));
  EXPECT_EQ(id, -1);
  EXPECT_EQ(position, -1);
}

TEST(PostalsTest, DamagedFilesKeepWhatWasReadBefore) {
  TPostalHeadEnd written;
  written.Id = 7;
  written.Lineups = {{lkAnalog, {{1, 1}, {2, 2}, {3, 3}}, false}};
  TPostalBytes payload = Payload({{1, ZipRegionBody(100, {7})}, {2, HeadEndBody(written)}});
  // Kept before the damaged record is added; the last part of the test appends it to records that
  // are passed over.
  const TPostalBytes whole = payload;
  // A record that claims more than remains ends the load.
  AppendPostalRecord(payload, 1, ZipRegionBody(200, {7}));
  // Takes three bytes off the body of region 200 while its length field stays, so the record
  // claims more than the stream holds.
  payload.resize(payload.size() - 3);
  TPostals postals;
  EXPECT_FALSE(postals.LoadFromFileBytes(PackPostalFile(payload)));
  // Only region 100 counts; the cut record is not added even in part.
  EXPECT_EQ(postals.ZipRegions.Count(), 1);
  // The lists must work after a failed load as well: the region finds its head-end by id, with all
  // three entries.
  ASSERT_TRUE(postals.SelectRegion(100));
  ASSERT_EQ(postals.Selection.size(), 1u);
  EXPECT_EQ(postals.Selection[0]->EntryCount(lkAnalog), 3);

  // A block is read by its structure: one that runs past its record keeps the entries before
  // the record's end.
  postals.Clear();
  // The sub-record claims 4 bytes, but the block's sections run on to the end of the head-end's
  // body. Section 1 is empty and section 2 announces two entries of three bytes: id 1 at position
  // 1 is complete, id 2 lacks its position byte and is dropped.
  const TPostalBytes cut = Bytes({'A'}) + Int32(4) + Bytes({'-', 0, 0, 2, 0, 1, 0, 1, 2, 0});
  EXPECT_TRUE(postals.LoadFromFileBytes(PackPostalFile(Payload({{2, HeadEndWith(1, cut)}}))));
  EXPECT_EQ(Entries(postals.HeadEnds[0], lkAnalog), (std::vector<TLineupEntry>{{1, 1}}));

  // Another version: a head-end with id 0 and nothing else, still listed. Records of other
  // types and empty records are passed over.
  postals.Clear();
  EXPECT_TRUE(postals.LoadFromFileBytes(
      PackPostalFile(Payload({{2, Bytes({2}) + Int32(5)}, {9, Bytes({1, 2, 3})}, {1, {}}}) + whole)));
  // The head-end of version 2 and the one with id 7 out of whole. The id 5 behind the version byte
  // is not read, so the first keeps id 0 and sorts to the front.
  ASSERT_EQ(postals.HeadEnds.Count(), 2);
  EXPECT_EQ(postals.HeadEnds[0].Id, 0);
  EXPECT_EQ(postals.HeadEnds[0].Name1, "");
  EXPECT_EQ(postals.ZipRegions.Count(), 1);
}

TEST(PostalsTest, LineupsHoldExactlyTheirEntries) {
  const TPostalBytes block = LineupBlockBody({{1, 0}, {2, 4}, {3, 300}, {4, 2.01}, {70000, 1.5}});
  const TPostalBytes repeat = Bytes({'+'});
  // A block cut after n of its bytes, in a record that says so.
  auto cut = [&block](std::size_t n) { return SubRecord('A', TPostalBytes(block.begin(), block.begin() + n)); };
  // The block has one entry in each section and is 36 bytes long: the mode byte, then sections of
  // 4, 5, 6, 6 and 14 bytes, counts included. A cut at 4 therefore splits the id of the first
  // entry, one at 8 falls behind the first entry, and size - 13 = 23 leaves one byte of the fifth
  // count.
  const struct {
    const char* name;
    TPostalBytes subRecords;
    int entries;
  } cases[] = {
      {"whole block", SubRecord('A', block), 5},
      {"cut in the first count", cut(2), 0},
      {"cut in the first section", cut(4), 0},
      {"cut in the second section", cut(8), 1},
      {"cut in the fifth count", cut(block.size() - 13), 4},
      {"cut in the last entry", cut(block.size() - 1), 4},
      {"two blocks of one tag", SubRecord('A', block) + SubRecord('A', block), 10},
      {"a copy, then a block of the same tag",
       SubRecord('A', block) + SubRecord('A', repeat) + SubRecord('A', block), 15},
      {"a copy under another tag", SubRecord('A', block) + SubRecord('D', repeat), 10},
      {"a count far above what the record holds", SubRecord('A', Bytes({'-', 0xFF, 0xFF, 1, 0})), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TPostals postals;
    postals.LoadFromFileBytes(PackPostalFile(Payload({{2, HeadEndWith(1, c.subRecords)}})));
    ASSERT_EQ(postals.HeadEnds.Count(), 1);
    const THeadEnd& headEnd = postals.HeadEnds[0];
    int entries = 0;
    // Summed over all kinds, so that a copy under another tag counts as well.
    for (std::uint8_t kind = 1; kind <= LineupKindCount; ++kind) entries += headEnd.EntryCount(kind);
    EXPECT_EQ(entries, c.entries);
    // Twelve bytes for each entry really read: 60 for the whole block, and 12 where the count says
    // 65535 but the record holds one. Memory must follow the entries, not the claimed count.
    EXPECT_EQ(headEnd.LineupBytes(), static_cast<std::size_t>(entries) * LineupEntrySize);
  }
}

TEST(PostalsTest, WhatOneFileMakesIsBounded) {
  // A block of 1000 entries, then "+" on its own tag: each doubles the line-up, 1024000 entries
  // after ten; the eleventh would pass the bound and is refused with the rest of the file.
  std::vector<TLineupEntry> block;
  for (int i = 0; i < 1000; ++i) block.push_back({i, 0});
  TPostalBytes subRecords = SubRecord('A', LineupBlockBody(block));
  // Far more copies than the eleven needed to pass the bound. "+" copies the line-up that took the
  // last "-" block at its present length, which is why the same tag doubles and does not just grow
  // by 1000.
  for (int i = 0; i < 40; ++i) subRecords = subRecords + SubRecord('A', Bytes({'+'}));
  TPostals postals;
  const TPostalBytes file =
      PackPostalFile(Payload({{2, HeadEndWith(1, subRecords)}, {1, ZipRegionBody(80331, {1})}}));
  // Shows how little input is enough: the size of the file says nothing about what it unpacks to.
  EXPECT_LT(file.size(), 2000u);
  EXPECT_FALSE(postals.LoadFromFileBytes(file));
  ASSERT_EQ(postals.HeadEnds.Count(), 1);
  // 1024000 entries of 12 bytes are 12288000 bytes, under the bound of 16777216; one more doubling
  // would need 24576000.
  EXPECT_EQ(postals.HeadEnds[0].EntryCount(lkAnalog), 1024000);
  EXPECT_LE(postals.HeadEnds[0].LineupBytes(), MaxPostalLineupBytes);
  // The region stands behind the head-end that used up the budget, so it is never reached.
  EXPECT_EQ(postals.ZipRegions.Count(), 0);

  // The bound is for one file: the next load has its own.
  postals.Clear();
  TPostalBytes doubled = SubRecord('A', LineupBlockBody(block));
  for (int i = 0; i < 10; ++i) doubled = doubled + SubRecord('A', Bytes({'+'}));
  EXPECT_TRUE(postals.LoadFromFileBytes(PackPostalFile(Payload({{2, HeadEndWith(1, doubled)}}))));
  // No Clear before this second load: the two head-ends together hold 24576000 bytes, more than
  // one load may make, and both are accepted.
  EXPECT_TRUE(postals.LoadFromFileBytes(PackPostalFile(Payload({{2, HeadEndWith(2, doubled)}}))));
  EXPECT_EQ(postals.HeadEnds.FindById(2)->EntryCount(lkAnalog), 1024000);

  // Records: the ones beyond the bound are refused.
  TPostalBytes regions;
  // Up to and including the bound, which makes 20001 records with codes 1 to 20001, one too many.
  for (int i = 0; i <= MaxPostalRecords; ++i) AppendPostalRecord(regions, 1, ZipRegionBody(i + 1, {1}, false));
  postals.Clear();
  EXPECT_FALSE(postals.LoadFromFileBytes(PackPostalFile(regions)));
  EXPECT_EQ(postals.ZipRegions.Count(), MaxPostalRecords);
}

TEST(PostalsTest, FilesAddUpUntilCleared) {
  TempFolder folder;
  const std::string path = folder.Path() + "/" + PostalFileName(160, 46000);
  EXPECT_EQ(PostalFileName(160, 46000), "line_US_160_46000.dat");
  const TPostalBytes file = PackPostalFile(Payload({{1, ZipRegionBody(80331, {1})}, {2, HeadEndWith(1, {})}}));
  // The stream is a temporary, so it is closed and its bytes are on disk by the end of this
  // statement, before LoadPostals opens the path.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                              static_cast<std::streamsize>(file.size()));
  TPostals postals;
  EXPECT_FALSE(postals.LoadPostals(folder.Path() + "/missing.dat"));
  EXPECT_FALSE(postals.LoadPostals(""));
  ASSERT_TRUE(postals.LoadPostals(path));
  // The same file again: nothing is matched against what is already there, so region and head-end
  // are each listed twice.
  ASSERT_TRUE(postals.LoadPostals(path));
  EXPECT_EQ(postals.ZipRegions.Count(), 2);
  EXPECT_EQ(postals.HeadEnds.Count(), 2);
  int index = -1;
  // With two equal codes the first one's index is returned. For 80332 the insertion point is
  // behind both, hence index 2.
  EXPECT_EQ(postals.ZipRegions.Find(80331, index), 0);
  EXPECT_EQ(postals.ZipRegions.Find(80332, index), -1);
  EXPECT_EQ(index, 2);
  postals.Clear();
  EXPECT_EQ(postals.ZipRegions.Count() + postals.HeadEnds.Count(), 0);
}

TEST(PostalsTest, DemoFileServesEveryCodeOfItsGroup) {
  TPostals postals;
  ASSERT_TRUE(postals.LoadFromFileBytes(MakeDemoPostalFile({.Group = 160, .Channels = 36, .HeadEnds = 24})));
  EXPECT_EQ(postals.ZipRegions.Count(), 500);
  EXPECT_EQ(postals.HeadEnds.Count(), 24);
  // Group 160 covers 500 codes from 160 * 500 = 80000; the first, one from the middle and the last
  // are tried, and 80500 below is the first code past the group.
  for (std::int32_t code : {80000, 80331, 80499}) {
    ASSERT_TRUE(postals.SelectRegion(code)) << code;
    EXPECT_FALSE(postals.Selection.empty()) << code;
  }
  EXPECT_FALSE(postals.SelectRegion(80500));
  EXPECT_EQ(LineupKindText(lkCableReadyRebuild), "Cable Ready Rebuild");
  EXPECT_EQ(LineupKindText(9), "");
}

}  // namespace
}  // namespace qv
