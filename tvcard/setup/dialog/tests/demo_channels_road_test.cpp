// The demo's channels from the set-up to the scheduler: the card's channels paired by
// "Automatisch Zuordnen" and by hand, then a broadcast of each listings channel planned through the
// TV-card recorder and the built Tapewell beside the set-up program, whose task must land on the
// card channel of the same station.
#include <gmock/gmock.h>

#include <filesystem>

#include "foundation/listings/ch_setup.h"
#include "foundation/time/date_time_utils.h"
#include "foundation/time/time_zone.h"
#include "peers/fakescheduler/task_store.h"
#include "platform/core/tests/scoped_environment.h"
#include "platform/gui/testing/user_input.h"
#include "recording/tvcard/recorder_wendrake.h"
#include "tools/listings/stored_listings.h"
#include "tvcard/setup/dialog/tests/channel_map_dialog_fixture.h"

namespace qv {
namespace {

using D = CChannelMapDialog;
namespace fs = std::filesystem;

class DemoChannelsRoadTest : public ChannelMapDialogTest {
protected:
  DemoChannelsRoadTest() {
    // The recorder hands Tapewell UTC times through the installed zone.
    EXPECT_TRUE(InitTimeZone());
    // Tapewell beside the set-up program, where it reads the channel files.
    fs::create_symlink(QV_TAPEWELL, File("Tapewell"));
    fs::create_symlink(QV_FAKEWDRK_GUID, File("WDRKGetGuid.so"));
    TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    EXPECT_TRUE(reg.OpenKey(FakeSchedulerKeyPath, true));
    reg.WriteString("Task file", taskFile_);
    reg.CloseKey();
    EXPECT_TRUE(reg.OpenKey("\\Software\\Wendrake Systems\\VEXA WDM\\TV Preferences", true));
    reg.WriteString("Capture directory", capture_.Path());
  }

  void ClickButton(int id) { UserClick(Button(id), Button(id).rect().center()); }

  // The demo's listings channel of that name, with its KANUM.
  std::int32_t KanumOf(const std::string& name) {
    for (int id = 1; id <= listingsChannels_.GetChannelCount(); ++id)
      if (listingsChannels_.GetChannelName(id) == name) return listingsChannels_.GetKanumOf(id);
    ADD_FAILURE() << "no listings channel " << name;
    return 0;
  }

  TempFolder capture_;
  TempFolder listingsFolder_;
  TChSetup listingsChannels_;
  const std::string taskFile_ = capture_.Path() + "/tasks.txt";
};

TEST_F(DemoChannelsRoadTest, EveryPairedChannelRecordsOnTheCardChannelOfTheSameStation) {
  RegisterScriptInterface();
  InstallDevice(11);
  // The demo card's channels, as the TV-card software names them.
  SetCardChannels({{.id = 1, .name = u"Das Erste"}, {.id = 2, .name = u"ZDF"}, {.id = 3, .name = u"RTL"},
                   {.id = 4, .name = u"Sat1"}, {.id = 5, .name = u"ProSieben"}, {.id = 6, .name = u"3sat"},
                   {.id = 7, .name = u"arte"}, {.id = 8, .name = u"CNN"}, {.id = 9, .name = u"Mein Kanal"}});
  CChannelMapDialog& dialog = Open();
  ASSERT_TRUE(ShowActive(dialog));
  ClickButton(D::IdAutoAssign);
  ASSERT_FALSE(shown_.empty());
  EXPECT_EQ(shown_.back().text, "6 von 9 verf\u00fcgbaren Kan\u00e4len konnten automatisch zugeordnet werden.");
  // "Das Erste" is no short name of the guide's table: the user pairs it by hand.
  Choose(D::IdCardChannels, "Das Erste");
  Choose(D::IdProgramChannels, "ARD, (Erstes Deutsches Fernsehen)");
  ClickButton(D::IdAdd);
  answers_ = {IDYES};
  ClickButton(D::IdOk);
  ASSERT_EQ(dialog.result(), 1);
  ASSERT_TRUE(fs::exists(File("channels.dat")));

  const listings::TListingsResult made =
      listings::CopyStoredListings(listingsFolder_.Path(), {.Channels = 36, .Days = 1});
  ASSERT_TRUE(listingsChannels_.LoadChannelFile(made.ChannelFile));
  ScopedEnvironment tapewellFolder;
  tapewellFolder.Set("QUORVANE_PROGRAM_DIR", programFolder_.Path());
  TRecorderWendrake recorder;
  recorder.InterfaceFolder = programFolder_.Path();
  recorder.SetTapewellPath(File("Tapewell.exe"));
  ASSERT_EQ(RegisterServerLibrary(QV_FAKESCHEDULER, TRegistrationScope::PerUser, true), S_OK);
  ASSERT_EQ(recorder.Initialize(), 0) << recorder.ErrorText();

  const struct {
    const char* listingsChannel;
    std::int32_t result;
    std::int32_t cardChannel;
  } cases[] = {{"Das Erste", 0, 1}, {"ZDF", 0, 2},          {"RTL", 0, 3}, {"SAT.1", 0, 4},
               {"3sat", 0, 6},      {"arte", 0, 7},
               // Not paired: the recorder software does not know the KANUM.
               {"ProSieben", 281005023, 0}, {"VOX", 281005023, 0}};
  TDateTime start = EncodeDate(2040, 3, 5) + EncodeTime(20, 15, 0, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.listingsChannel);
    TSIFI item;
    item.Kanum = KanumOf(c.listingsChannel);
    item.Title = "Abendfilm";
    item.TimeStart = start;
    item.TimeEnd = start + 1.0 / 24;
    start += 1;
    const std::size_t before = LoadSchedulerTasks(taskFile_).size();
    ASSERT_EQ(recorder.AddRecord(item), c.result) << recorder.ErrorText();
    const std::vector<TSchedulerTask> tasks = LoadSchedulerTasks(taskFile_);
    if (c.result != 0) {
      EXPECT_EQ(tasks.size(), before);
      continue;
    }
    ASSERT_EQ(tasks.size(), before + 1);
    EXPECT_EQ(tasks.back().Title, item.Title);
    EXPECT_EQ(tasks.back().ChannelId, c.cardChannel);
    EXPECT_EQ(tasks.back().DeviceType, 11);
  }
  // Read back, every task names the listings channel it was planned on.
  ASSERT_EQ(recorder.EnumerateItems(), 0);
  ASSERT_TRUE(recorder.Items.has_value());
  std::vector<std::int32_t> kanums;
  for (const auto& item : *recorder.Items) kanums.push_back(item->Kanum);
  EXPECT_THAT(kanums, ::testing::ElementsAre(KanumOf("Das Erste"), KanumOf("ZDF"), KanumOf("RTL"), KanumOf("SAT.1"),
                                             KanumOf("3sat"), KanumOf("arte")));
}

}  // namespace
}  // namespace qv
