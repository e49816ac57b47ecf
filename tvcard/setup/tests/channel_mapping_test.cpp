/*
 * Covers the fixed table of guide channels and the mapping that pairs its rows with the card's
 * channels. A pair holds two indexes, a row of the table and a place in the card's channel list;
 * device numbers and channel ids appear only when pairs are loaded from or turned into a
 * CChannelTable. SetCardChannels has to come first, since it sets the list that the pairs point
 * into and drops the pairs made before.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/tests/temp_folder.h"
#include "platform/core/whole_file.h"
#include "tvcard/setup/channel_mapping.h"
#include "tvcard/setup/product_channel_table.h"

namespace qv {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The result is dereferenced unchecked, so the KANUM given must be in the table.
std::size_t Row(const char* kanum) { return *FindRowByKanum(kanum); }

TChannelMapping MappingOf(std::vector<TCardChannel> channels) {
  TChannelMapping mapping;
  mapping.SetCardChannels(std::move(channels));
  return mapping;
}

TEST(ProductChannelTableTest, KeepsItsRowsAndFindsTheFirstExactMatch) {
  ASSERT_EQ(ProductChannelTable().size(), 141u);
  EXPECT_EQ(FormatProgramChannel(0), "ARD, (Erstes Deutsches Fernsehen)");
  EXPECT_EQ(FindRowByShortName("CNN"), FindRowByKanum("0120001"));
  // Short names match by exact text: neither another letter case nor a trailing blank is forgiven.
  EXPECT_EQ(FindRowByShortName("ard"), std::nullopt);
  EXPECT_EQ(FindRowByShortName("ARD "), std::nullopt);
  EXPECT_EQ(FindRowByKanum("010001"), std::nullopt);
  EXPECT_EQ(std::string(ProductChannelTable()[*FindRowByShortName("TBärn")].LongName), "Tele Bärn Schweiz");
  EXPECT_LT(*FindRowByShortName("RTL Lux"), *FindRowByShortName("RTL9"));
}

TEST(ChannelMappingTest, AutoAssignPairsByExactShortNameAndEachChannelOnce) {
  TChannelMapping mapping = MappingOf({{"CNN", 1}, {"ard", 2}, {"ARD ", 3}, {"ZDF", 4}, {"ZDF", 5}, {"Arte", 6}});
  // Only CNN and the first ZDF are paired: the second ZDF finds its row taken, and the other names
  // match no row exactly. The pair for ZDF holds 3, its place in the list, not its id 4.
  EXPECT_EQ(mapping.AutoAssign(), 2);
  EXPECT_THAT(mapping.Pairs(), ElementsAre(TChannelPair{Row("0120001"), 0}, TChannelPair{Row("0010002"), 3}));
  EXPECT_EQ(mapping.AutoAssign(), 0) << "a second run finds everything paired";
  EXPECT_EQ(mapping.Pairs().size(), 2u);
}

TEST(ChannelMappingTest, AddNamesTheFirstPairThatUsesAChannelGuideChannelFirst) {
  TChannelMapping mapping = MappingOf({{"Eins", 1}, {"Zwei", 2}, {"Drei", 3}});
  EXPECT_EQ(mapping.Add({10, 0}), TAddResult::Added);
  EXPECT_EQ(mapping.Add({11, 1}), TAddResult::Added);
  // Row 11 is taken by the second pair and card channel 0 by the first. The earlier pair decides
  // the answer, so the card channel is reported.
  EXPECT_EQ(mapping.Add({11, 0}), TAddResult::CardChannelPaired) << "the first row holds the card channel";
  EXPECT_EQ(mapping.Add({10, 1}), TAddResult::ProgramChannelPaired);
  EXPECT_EQ(mapping.Add({10, 0}), TAddResult::ProgramChannelPaired) << "both paired: the guide channel counts";
  EXPECT_EQ(mapping.Add({12, 2}), TAddResult::Added);
  mapping.RemoveAt(0);
  // Only two pairs are left, so index 7 is out of range and must change nothing.
  mapping.RemoveAt(7);
  EXPECT_THAT(mapping.Pairs(), ElementsAre(TChannelPair{11, 1}, TChannelPair{12, 2}));
}

TEST(ChannelMappingTest, LoadKeepsKnownPairsOfTheDeviceAndDropsAFileOfAnotherDevice) {
  struct Case {
    const char* name;
    std::vector<TChannelTableEntry> entries;
    std::vector<TChannelPair> pairs;
  };
  // Loading is more lenient than Add: the first case gives card channel 0 to two rows. Single
  // unknown entries are skipped, but one line of another device drops the whole file, wherever it
  // stands.
  const Case cases[] = {
      {"pairs as saved, repeats kept",
       {{"0010001", 11, 42}, {"0010002", 11, 43}, {"0010003", 11, 42}},
       {{Row("0010001"), 0}, {Row("0010002"), 1}, {Row("0010003"), 0}}},
      {"stale id and unknown KANUM skipped", {{"0010001", 11, 99}, {"0999999", 11, 42}, {"0010002", 11, 43}},
       {{Row("0010002"), 1}}},
      {"another device on the first line", {{"0010001", 18, 42}, {"0010002", 11, 43}}, {}},
      {"another device on a later line", {{"0010001", 11, 42}, {"0010002", 18, 43}}, {}},
  };
  for (const Case& c : cases) {
    // Ids 42 and 43 lie at places 0 and 1, which is what the expected pairs hold.
    TChannelMapping mapping = MappingOf({{"Eins", 42}, {"Zwei", 43}});
    CChannelTable table;
    for (const TChannelTableEntry& entry : c.entries) table.Add(entry);
    mapping.Load(table, 11);
    EXPECT_EQ(mapping.Pairs(), c.pairs) << c.name;
  }
}

TEST(ChannelMappingTest, SavedTablesHoldThePairsOfTheDeviceAndEveryChannelName) {
  TChannelMapping mapping = MappingOf({{"Eins", 42}, {"Zwei", -3}, {"Drei", 7}, {"Eins HD", 42}});
  mapping.Add({Row("0010002"), 1});
  mapping.Add({Row("0010001"), 0});
  // Entries keep the order in which pairs were added, and each place is turned back into its id:
  // place 1 gives -3.
  EXPECT_THAT(mapping.ChannelTable(11).Entries(),
              ElementsAre(TChannelTableEntry{"0010002", 11, -3}, TChannelTableEntry{"0010001", 11, 42}));
  TempFolder folder;
  ASSERT_TRUE(mapping.NameTable().Save(folder.Path() + "/names.dat"));
  // The name table takes in unpaired channels as well. Id 42 occurs twice in the list, and the
  // later name stays.
  EXPECT_EQ(ReadWholeFileText(folder.Path() + "/names.dat"), "-3 Zwei\r\n7 Drei\r\n42 Eins HD\r\n");
  mapping.SetCardChannels({});
  EXPECT_THAT(mapping.Pairs(), IsEmpty()) << "a new channel list starts without pairs";
}

}  // namespace
}  // namespace qv
