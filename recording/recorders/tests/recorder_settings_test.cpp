/*
 * Checks that recorder settings and channel maps survive the way through their XML files, and what
 * happens when a file, a node or the folder is missing. The fixture points a recorder at a folder
 * below a temporary one, the tests write or save a file there, and a second recorder often reads
 * it back to prove that the values came from disk. Problems are mostly read from PendingErrors,
 * which grows from call to call within a test. The last tests work on mapping entries and their
 * table without any file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/support/xml_parser.h"
#include "platform/core/tests/temp_folder.h"
#include "platform/core/whole_file.h"
#include "recording/recorders/recorder.h"
#include "recording/recorders/recorder_errors.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Replaces what the file held. The stream is a temporary, so the file is closed on return; a
// missing folder makes the write fail silently, so the folder must exist first.
void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A kind with one private value, to see the private node pass through.
struct PrivateRecorder : TRecorder {
  std::string Device;
  // The result 7 shows that ReadSetup hands this hook's result on, and whether the hook ran at
  // all.
  std::int32_t ReadPrivateSettings(TxmlParser& document) override {
    Device = document.ReadString("Device");
    return 7;
  }
  std::int32_t WritePrivateSettings(TxmlParser& document) override {
    document.WriteString("Device", Device, true);
    return 0;
  }
};

class RecorderSettingsTest : public ::testing::Test {
protected:
  RecorderSettingsTest() {
    recorder_.Name = "Testrekorder";
    // The folder is only named here, not made, so tests can see whether the recorder creates it.
    recorder_.SettingsFolder = folder_.Path() + "/Interfaces/Test";
  }
  std::string Setup() const { return recorder_.SettingsFolder + "/setup.xml"; }

  TempFolder folder_;
  PrivateRecorder recorder_;
};

TEST_F(RecorderSettingsTest, SetupRoundTripKeepsForeignNodesAndMissingChildrenReadZero) {
  // The 0 also shows that the private hook was not reached, since it would have given 7.
  EXPECT_EQ(recorder_.ReadSetup(), 0);  // no file: defaults stay
  EXPECT_EQ(recorder_.TimeRetryOnError, 60);

  fs::create_directories(recorder_.SettingsFolder);
  WriteFile(Setup(),
            "<?xml version='1.0' encoding='UTF-8' ?>\n<recorder>\n<settings>\n<generic>\n"
            "<TimeRetryOnError>120</TimeRetryOnError>\n</generic>\n<private>\n"
            "<Device>dvb0</Device>\n</private>\n</settings>\n<foreign>kept</foreign>\n"
            "</recorder>\n");
  EXPECT_EQ(recorder_.ReadSetup(), 7);
  EXPECT_EQ(recorder_.TimeRetryOnError, 120);
  // Once there is a file, a value missing from it reads as 0 and is not reported as an error.
  EXPECT_EQ(recorder_.TimeRetryAfterBoot, 0);
  EXPECT_EQ(recorder_.MaxRetriesOnError, 0);
  EXPECT_EQ(recorder_.Device, "dvb0");

  recorder_.MaxRetriesOnError = 9;
  recorder_.Device = "dvb1";
  EXPECT_EQ(recorder_.WriteSetup(), 0);
  // The foreign node lies outside settings, so WriteSetup has to change the existing document
  // instead of writing a new one.
  EXPECT_NE(ReadWholeFileText(Setup()).find("kept"), std::string::npos);
  PrivateRecorder again;
  again.SettingsFolder = recorder_.SettingsFolder;
  again.ReadSetup();
  EXPECT_EQ(again.TimeRetryOnError, 120);
  EXPECT_EQ(again.MaxRetriesOnError, 9);
  EXPECT_EQ(again.Device, "dvb1");
  EXPECT_TRUE(recorder_.PendingErrors.empty());
}

TEST_F(RecorderSettingsTest, ShutdownOfANeverInitialisedRecorderStillWritesItsSetup) {
  recorder_.Shutdown();
  // Nothing in the test made the folder, so Shutdown must have created it on the way to writing
  // the file.
  EXPECT_TRUE(fs::exists(Setup()));
  ASSERT_EQ(recorder_.ErrorLog.size(), 1u);
  EXPECT_NE(recorder_.ErrorLog[0].Text.find(" shutting down Testrekorder"), std::string::npos);
  EXPECT_FALSE(recorder_.Initialized);
}

TEST_F(RecorderSettingsTest, AFolderThatCannotBeMadeIsReportedAndNothingIsWrittenElsewhere) {
  // A plain file stands where a parent folder is needed, so creating the folder below it has to
  // fail.
  WriteFile(folder_.Path() + "/blocker", "");
  recorder_.SettingsFolder = folder_.Path() + "/blocker/Test";
  EXPECT_EQ(recorder_.GetSettingsFolder(), "");
  recorder_.WriteSetup();
  // One error comes from GetSettingsFolder above. WriteSetup asks for the folder again, which adds
  // the same text, and then reports its own failure.
  ASSERT_EQ(recorder_.PendingErrors.size(), 3u);
  EXPECT_EQ(recorder_.PendingErrors[0].Text,
            "Testrekorder could not create " + folder_.Path() + "/blocker/Test");
  EXPECT_EQ(recorder_.PendingErrors[1].Text, recorder_.PendingErrors[0].Text);
  EXPECT_EQ(recorder_.PendingErrors[2].Text, "error saving interface setup.xml");
  EXPECT_EQ(recorder_.PendingErrors[2].Value, RecSetupFileBroken);
  // An empty folder must not end up as a bare file name, which would put the setup into the
  // working directory.
  EXPECT_FALSE(fs::exists("setup.xml"));
  EXPECT_EQ(recorder_.SaveChannelMap(""), RecStoreSettingsFailed);
}

TEST_F(RecorderSettingsTest, ChannelMapRoundTripAndLoadingRules) {
  // The empty argument selects ChannelMap.xml in the settings folder. A missing map is noted with
  // value 0 and still counts as success.
  EXPECT_EQ(recorder_.LoadChannelMap(""), 0);
  ASSERT_EQ(recorder_.PendingErrors.size(), 1u);
  EXPECT_EQ(recorder_.PendingErrors[0].Text,
            "no channelmap found in " + recorder_.SettingsFolder + "/ChannelMap.xml");
  EXPECT_EQ(recorder_.PendingErrors[0].Value, 0);

  const std::string map = recorder_.SettingsFolder + "/ChannelMap.xml";
  // WriteFile makes no folders: the settings folder exists by now because loading the map above
  // created it.
  WriteFile(map,
            "<recorder>\n<channelmap>\n"
            "<preset>\n<posI>1</posI>\n<posS>S01</posS>\n<ChnS>Das Erste</ChnS>\n"
            "<TunID>2</TunID>\n</preset>\n"
            "<preset>\n<posI>2</posI>\n<posF>2.5</posF>\n<user>1</user>\n</preset>\n"
            "<allocation>\n"
            "<alloc>\n<ChannelID>1000001</ChannelID>\n<CMEid>0</CMEid>\n</alloc>\n"
            "<alloc>\n<ChannelID>1000002</ChannelID>\n<CMEid>1</CMEid>\n</alloc>\n"
            "<alloc>\n<ChannelID>0</ChannelID>\n<CMEid>1</CMEid>\n</alloc>\n"
            "<alloc>\n<ChannelID>1000003</ChannelID>\n<CMEid>-1</CMEid>\n</alloc>\n"
            "<alloc>\n<ChannelID>1000004</ChannelID>\n<CMEid>9</CMEid>\n</alloc>\n"
            "</allocation>\n</channelmap>\n</recorder>\n");
  EXPECT_EQ(recorder_.LoadChannelMap(""), 0);
  // CMEid is the position of a preset in this list, so with two presets the values 0 and 1 can be
  // resolved.
  ASSERT_EQ(recorder_.ChannelPresets->GetCount(), 2);
  const TChannelMappingEntry& first = *recorder_.ChannelPresets->Entry(0);
  EXPECT_EQ(first.posI, 1);
  EXPECT_EQ(first.posF, 0.0);  // a missing number reads 0, not -1
  EXPECT_EQ(first.posS, "S01");
  EXPECT_EQ(first.ChnS, "Das Erste");
  EXPECT_EQ(first.TunID, 2);
  EXPECT_TRUE(recorder_.ChannelPresets->Entry(1)->user);
  // Of the five allocations two stay. Channel 0, the preset position -1 and the position 9, beyond
  // the two presets, are dropped.
  ASSERT_EQ(recorder_.ChannelAllocation->GetCount(), 2);
  EXPECT_EQ(recorder_.ChannelAllocation->GetKey(1), 1000002);
  // An allocation points to the preset object itself and holds no copy, so a change to the preset
  // shows in both tables.
  EXPECT_EQ(recorder_.ChannelAllocation->Entry(1), recorder_.ChannelPresets->Entry(1));

  EXPECT_EQ(recorder_.SaveChannelMap(""), 0);
  PrivateRecorder again;
  again.SettingsFolder = recorder_.SettingsFolder;
  EXPECT_EQ(again.LoadChannelMap(map), 0);
  ASSERT_EQ(again.ChannelPresets->GetCount(), 2);
  EXPECT_EQ(again.ChannelPresets->Entry(1)->posF, 2.5);
  EXPECT_EQ(again.ChannelPresets->Entry(0)->ChnS, "Das Erste");
  ASSERT_EQ(again.ChannelAllocation->GetCount(), 2);
  // The file holds positions, not pointers, so loading has to tie the allocation to the newly made
  // presets.
  EXPECT_EQ(again.ChannelAllocation->Entry(0), again.ChannelPresets->Entry(0));

  // Reloading presets without an allocation never leaves the old allocation pointing at them.
  WriteFile(map, "<recorder>\n<channelmap>\n<preset>\n<posI>5</posI>\n</preset>\n"
                 "</channelmap>\n</recorder>\n");
  EXPECT_EQ(again.LoadChannelMap(map), 0);
  EXPECT_EQ(again.ChannelPresets->GetCount(), 1);
  // The table is dereferenced here, so the load must leave an empty one and not a null pointer.
  EXPECT_EQ(again.ChannelAllocation->GetCount(), 0);
}

TEST_F(RecorderSettingsTest, SavingPresetsWithoutAllocationOrNothingAtAll) {
  const std::string map = folder_.Path() + "/map.xml";
  // With nothing loaded, saving still succeeds and writes the bare recorder/channelmap path.
  EXPECT_EQ(recorder_.SaveChannelMap(map), 0);
  TxmlParser empty;
  empty.LoadFromFile(map);
  EXPECT_TRUE(empty.SelectPath("recorder/channelmap"));
  // SelectPath has moved to channelmap, so this looks for children of that node.
  EXPECT_FALSE(empty.FindFirstChild(""));

  recorder_.ChannelPresets = std::make_unique<TChnMapTable>(true);
  // The table was built with true and so owns the entry; the test must not delete it.
  // ChannelAllocation stays unfilled.
  recorder_.ChannelPresets->AddEntry(0, new TChannelMappingEntry);
  EXPECT_EQ(recorder_.SaveChannelMap(map), 0);
  EXPECT_EQ(ReadWholeFileText(map).find("allocation"), std::string::npos);
  EXPECT_NE(ReadWholeFileText(map).find("preset"), std::string::npos);
}

TEST(ChannelMappingEntry, DisplayTextAndNames) {
  TChannelMappingEntry entry;
  entry.ChnS = "A";
  entry.posI = 1;
  std::string text;
  entry.DisplayText("B", text);
  // The double blank before the bracket belongs to the expected text.
  EXPECT_EQ(text, "B: A  (1)");

  TChannelMappingEntry tuned;
  tuned.posI = 3;
  tuned.Tuner = "DVB-T";
  tuned.TunID = 2;
  tuned.DisplayText("B", text);
  // With no channel name and no user mark the prefix "B" is left out; posI comes first and TunID
  // stands in square brackets.
  EXPECT_EQ(text, "3 DVB-T [2]");

  TChannelMappingEntry user;
  user.user = true;
  user.posS = " S 12 ";
  user.DisplayText("B", text);
  // A user entry gets the prefix even without a name, and the trailing blank of posS is gone from
  // the result.
  EXPECT_EQ(text, "B:  S 12");

  TChannelMappingEntry longOnly;
  longOnly.ChnL = "Das Erste HD";
  // With the short name missing, the long one moves into its place and is cleared, so the name is
  // not kept twice.
  longOnly.NormalizeNames();
  EXPECT_EQ(longOnly.ChnS, "Das Erste HD");
  EXPECT_EQ(longOnly.ChnL, "");
}

TEST(ChnMapTable, DeleteUserEntriesFreesOwnedOnes) {
  TChnMapTable table(true);
  for (int i = 0; i < 4; ++i) {
    auto* entry = new TChannelMappingEntry;
    // Entries 1 and 3 become user entries, so 0 and 2 must survive.
    entry->user = i % 2 == 1;
    table.AddEntry(i, entry);
  }
  // A null entry is not stored: the count stays at 4.
  table.AddEntry(9, nullptr);
  EXPECT_EQ(table.GetCount(), 4);
  table.DeleteUserEntries();
  ASSERT_EQ(table.GetCount(), 2);
  EXPECT_EQ(table.GetKey(0), 0);
  // The remaining keys are not renumbered: the second entry keeps key 2 although it now stands at
  // position 1.
  EXPECT_EQ(table.GetKey(1), 2);
}

}  // namespace
}  // namespace qv
