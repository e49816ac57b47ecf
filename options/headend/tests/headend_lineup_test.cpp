/*
 * Checks ApplyLineup from end to end: each test loads numbered channels, packs a line-up into
 * postal-file bytes, has TPostals parse them and applies the head-end that results. The effects
 * are read back from the two objects that ApplyLineup changes, the channel set-up with its groups
 * and the user settings with their channel numbers and group lines, or from the log. LineupTest
 * gives each test fresh objects and a log file of its own.
 */
#include <gtest/gtest.h>

#include "foundation/base/number_utils.h"
#include "foundation/listings/ch_setup.h"
#include "foundation/settings/user.h"
#include "foundation/support/log.h"
#include "options/headend/headend_lineup.h"
#include "options/postal/postal_writer.h"
#include "options/postal/postals.h"
#include "platform/core/tests/temp_folder.h"
#include "platform/core/whole_file.h"
#include "foundation/listings/tests/channel_files.h"

namespace qv {
namespace {

// One head-end with a digital line-up of the entries.
void Loaded(const std::vector<TLineupEntry>& Entries, TPostals& Postals) {
  // The entries pass through the writer and the parser instead of being put into Postals directly,
  // so the tests also depend on both agreeing on the record layout.
  TPostalHeadEnd headEnd;
  headEnd.Id = 1;
  headEnd.Lineups = {{lkDigital, Entries, false}};
  TPostalBytes payload;
  AppendPostalRecord(payload, 2, HeadEndBody(headEnd));
  EXPECT_TRUE(Postals.LoadFromFileBytes(PackPostalFile(payload)));
}

struct LineupTest : ::testing::Test {
  LineupTest() { SetLogFileName(folder.Path() + "/log.txt"); }
  // Runs before the folder member is destroyed, so the log name is reset while the directory still
  // exists.
  ~LineupTest() override { SetLogFileName(""); }
  std::string Log() const { return ReadWholeFileText(folder.Path() + "/log.txt"); }

  TempFolder folder;
  TUser settings;
  TChSetup channels;
  TPostals postals;
};

TEST_F(LineupTest, TwoHundredChannelsMakeGroupsOf81InLineupOrder) {
  test::LoadNumberedLineUp(channels, 200);
  // The line-up numbers channel id n as 201 - n: the groups run backwards through the ids.
  std::vector<TLineupEntry> entries;
  // Id 200 gets position 1 and id 1 position 200; the 200 positions split into 81, 81 and 38.
  for (int id = 1; id <= 200; ++id) entries.push_back({id, 201.0 - id});
  entries.push_back({5, 3});  // a repeat counts once
  Loaded(entries, postals);
  // Channel 999 is not in the line-up, so its number disappears only if ApplyLineup clears the old
  // numbers first.
  settings.SetChannelNumber(999, "7");
  ApplyLineup(postals.HeadEnds[0], lkDigital, settings, channels);

  const auto& groups = channels.GetGroups();
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].Channels->GetCount(), 81);
  EXPECT_EQ(groups[1].Channels->GetCount(), 81);
  EXPECT_EQ(groups[2].Channels->GetCount(), 38);
  EXPECT_EQ(groups[0].Name, "1 - 81");
  EXPECT_EQ(groups[1].Name, "82 - 162");
  EXPECT_EQ(groups[2].Name, "163 - 200");
  EXPECT_EQ(groups[0].Channels->GetKey(0), 200);
  // Position 201 - 150 = 51 becomes the SortID.
  EXPECT_EQ(channels.FindChannel(150, 0)->SortID, 51);
  std::string number;
  settings.GetChannelNumber(999, number);
  EXPECT_EQ(number, "") << "the old numbers go";
  // 201 - 5 = 196: the first entry of id 5 holds against the later one at position 3.
  settings.GetChannelNumber(5, number);
  EXPECT_EQ(number, "196");
  std::vector<std::string> lines;
  channels.SaveGroups(lines);
  EXPECT_EQ(settings.ChannelGroupLines, lines);
}

TEST_F(LineupTest, FractionalPositionsSortAndName) {
  test::LoadNumberedLineUp(channels, 3);
  // By position the order is 1.5, 2, 2.01, which is ids 2, 1, 3.
  Loaded({{3, 2.01}, {1, 2}, {2, 1.5}}, postals);
  ApplyLineup(postals.HeadEnds[0], lkDigital, settings, channels);
  ASSERT_EQ(channels.GetGroups().size(), 1u);
  const TIntObjList& group = *channels.GetGroups()[0].Channels;
  EXPECT_EQ((std::vector<int>{group.GetKey(0), group.GetKey(1), group.GetKey(2)}), (std::vector<int>{2, 1, 3}));
  EXPECT_EQ(channels.GetGroups()[0].Name, FloatToStrGeneral(1.5) + " - " + FloatToStrGeneral(2.01));
}

TEST_F(LineupTest, UnknownChannelsLeaveOneEmptyGroupAndALogLineEach) {
  test::LoadNumberedLineUp(channels, 3);
  Loaded({{501, 1}, {502, 2}}, postals);
  ApplyLineup(postals.HeadEnds[0], lkDigital, settings, channels);
  ASSERT_EQ(channels.GetGroups().size(), 1u);
  EXPECT_EQ(channels.GetGroups()[0].Name, "* * *");
  EXPECT_EQ(channels.GetGroups()[0].Channels->GetCount(), 0);
  const std::string log = Log();
  EXPECT_NE(log.find("channel defined by line not found: ID = 501"), std::string::npos) << log;
  EXPECT_NE(log.find("channel defined by line not found: ID = 502"), std::string::npos) << log;
}

}  // namespace
}  // namespace qv
