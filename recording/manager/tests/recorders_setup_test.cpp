/*
 * Covers how the manager gets its recorders and settings at the start, and the plain queries on
 * them. LoadInterfaces makes recorders from folders, AssignMissingIDs settles their numbers, and
 * ActivateRecorders takes the choices from recorders.ini and the registry, switches recorders on
 * and writes back. Apart from the folder scan, the tests use scripted recorders added by hand, or
 * none at all. The last ones cover channel look-ups and the question asked before closing.
 */
#include <algorithm>

#include "platform/core/ini_file.h"
#include "platform/core/registry.h"
#include "recording/manager/tests/manager_fixture.h"
#include "recording/davideo/recorder_gdata.h"
#include "recording/irdeox/recorder_irdeox.h"
#include "recording/outlook/recorder_outlook.h"
#include "recording/recorders/recorder_dll.h"
#include "recording/tellmar/recorder_tellmar.h"
#include "recording/tvcard/recorder_wendrake.h"

namespace qv::test {
namespace {

// Sorted, so the comparison holds whatever order the folders were scanned in.
std::vector<std::string> FolderNames(const TRecorders& Recorders) {
  std::vector<std::string> names;
  for (const auto& recorder : Recorders.Recorders()) names.push_back(recorder->FolderName);
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(ManagerTest, TheFolderScanMakesOneRecorderPerFolderOfAKnownKind) {
  // Both switches have to be set before the scan: with them the Service folder yields no recorder,
  // and the plug-in has DebugInfo on.
  recorders.OnlineServiceWithheld = true;
  recorders.DebugSwitch = true;
  // The file mixes a comment line, spaces around keys and values, a kind in capitals with a
  // trailing comment, a line without an equals sign and one without a key. The recorder still ends
  // up with the name Probe and the library Probeplug.dll.
  MakeInterface("Plugin", "; a comment\nname=ignored before the kind\n recordertype = RCT_DLL ; the kind\n"
                          "Name = Probe\ndll=Probeplug.dll\nhandleremind=false\nsupp_channelmap=1\nbroken\n=x\n");
  MakeInterface("Service", "recordertype=rct_savetv\nname=Online\n");
  MakeInterface("Card", "recordertype=rct_wendrake\n");
  MakeInterface("Infrared", "recordertype=rct_IRdeoX\n");
  MakeInterface("Video", "recordertype=rct_davideo\n");
  MakeInterface("Mail", "recordertype=rct_outlook\n");
  MakeInterface("Media", "recordertype=rct_tellmar\n");
  MakeInterface("Unknown", "recordertype=rct_nothing\n");
  MakeInterface("Empty", "");
  recorders.LoadInterfaces(42);
  ASSERT_EQ(FolderNames(recorders), (std::vector<std::string>{"Card", "Infrared", "Mail", "Media", "Plugin", "Video"}));
  const TRecorder& video = *recorders.FindRecorderByFolder("Video");
  EXPECT_NE(dynamic_cast<const TRecorderGData*>(&video), nullptr);
  // The built-in kinds carry their fixed IDs straight after the scan; the test does not call
  // AssignMissingIDs.
  EXPECT_EQ(video.RecorderID, GDataRecorderId);
  const TRecorder& mail = *recorders.FindRecorderByFolder("Mail");
  EXPECT_NE(dynamic_cast<const TRecorderOutlook*>(&mail), nullptr);
  EXPECT_EQ(mail.RecorderID, OutlookRecorderId);
  const TRecorder& infrared = *recorders.FindRecorderByFolder("Infrared");
  EXPECT_NE(dynamic_cast<const TRecorderIRdeoVCR*>(&infrared), nullptr);
  EXPECT_EQ(infrared.RecorderID, IRdeoRecorderId);
  const TRecorder& media = *recorders.FindRecorderByFolder("Media");
  EXPECT_NE(dynamic_cast<const TRecorderTellmar*>(&media), nullptr);
  EXPECT_EQ(media.RecorderID, TellmarRecorderId);
  const TRecorder& card = *recorders.FindRecorderByFolder("Card");
  EXPECT_NE(dynamic_cast<const TRecorderWendrake*>(&card), nullptr);
  EXPECT_EQ(card.RecorderID, WendrakeRecorderId);
  const TRecorder& plugin = *recorders.FindRecorderByFolder("Plugin");
  EXPECT_NE(dynamic_cast<const TRecorderDLL*>(&plugin), nullptr);
  EXPECT_EQ(plugin.Name, "Probe");
  EXPECT_EQ(plugin.DllName, "Probeplug.dll");
  EXPECT_FALSE(plugin.HandleRemind);
  EXPECT_TRUE(plugin.SupportsChannelMap);
  EXPECT_TRUE(plugin.DebugInfo);
  EXPECT_EQ(plugin.NotifyWindow, 42u);
  EXPECT_EQ(plugin.InterfaceFolder, recorders.InterfacesFolder + "Plugin");
  EXPECT_EQ(plugin.SettingsFolder, recorders.UserFolder + "/Interfaces/Plugin");
  // A withheld or unknown kind says nothing.
  EXPECT_TRUE(logged.empty());
}

TEST_F(ManagerTest, ASharedOrMissingIdIsRenumberedFromOneHundred) {
  Add(3, "First");
  Add(3, "Second");
  Add(0, "Third");
  Add(100, "Fourth");
  recorders.AssignMissingIDs();
  std::vector<std::int32_t> ids;
  for (const auto& recorder : recorders.Recorders()) ids.push_back(recorder->RecorderID);
  // The later of the two recorders with ID 3 keeps it, so First needs a new number, as does Third
  // with its 0. Counting from 100, which Fourth holds, First gets 101 and Third 102.
  EXPECT_EQ(ids, (std::vector<std::int32_t>{101, 3, 102, 100}));
}

TEST_F(ManagerTest, RecordersIniKeepsTheChoicesOfExistingFoldersOnly) {
  {
    // The inner block puts the file on disk before the manager reads it. Gone has no recorder, so
    // its section is dropped; A and B are added with ID 0 and get 5 and 6 from here.
    TIniFile ini(recorders.RecordersIniPath);
    ini.WriteInteger("Gone", "active", 1);
    ini.WriteInteger("A", "ID", 5);
    ini.WriteInteger("A", "active", 2);
    ini.WriteInteger("B", "ID", 6);
    ini.WriteInteger("B", "active", 2);
    ini.WriteInteger("B", "sync_to_other", 1);
    ini.WriteInteger("B", "selectable", 0);
    ASSERT_TRUE(ini.UpdateFile());
  }
  Add(0, "A");
  Add(0, "B").SupportsSelectable = false;
  Add(0, "C");
  recorders.ActivateRecorders();
  // "active" = 2 twice: the one read last comes first.
  ASSERT_EQ(recorders.ActiveRecorders().size(), 2u);
  EXPECT_EQ(recorders.ActiveRecorders()[0]->FolderName, "B");
  EXPECT_TRUE(recorders.ActiveRecorders()[0]->Primary);
  EXPECT_FALSE(recorders.ActiveRecorders()[1]->Primary);
  EXPECT_EQ(recorders.GetPrimaryRecorderID(), 6);
  const TRecorder& b = *recorders.FindRecorderByFolder("B");
  EXPECT_TRUE(b.SyncToOther);
  EXPECT_FALSE(b.Selectable);  // the kind does not let it be chosen
  EXPECT_EQ(recorders.FindRecorderByFolder("C")->RecorderID, 100);
  EXPECT_TRUE(recorders.InitPassRequested());
  const TIniFile ini(recorders.RecordersIniPath);
  EXPECT_FALSE(ini.SectionExists("Gone"));
  // C had no section before. The text default tells a written 0 from a missing key.
  EXPECT_EQ(ini.ReadString("C", "active", "missing"), "0");

  recorders.WriteRecordersIni();
  const TIniFile written(recorders.RecordersIniPath);
  EXPECT_EQ(written.ReadInteger("B", "active", -1), 2);
  // A was read with 2 but yields first place to B, so it is written back as 1; 2 is kept for the
  // primary recorder.
  EXPECT_EQ(written.ReadInteger("A", "active", -1), 1);
  EXPECT_EQ(written.ReadInteger("C", "active", -1), 0);
  EXPECT_EQ(written.ReadInteger("C", "ID", -1), 100);
  EXPECT_EQ(written.ReadInteger("B", "sync_to_other", -1), 1);
}

TEST_F(ManagerTest, TheRegistryValuesAskOnceForRecordersAndAreClearedAfter) {
  {
    TRegistry user;
    user.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(user.OpenKey(recorders.RegistryKey, true));
    user.WriteInteger("RecorderType", 3);
    TRegistry machine;
    machine.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(machine.OpenKey(recorders.RegistryKey, true));
    // Missing matches no recorder and is passed over, without keeping B and C from being switched
    // on.
    machine.WriteString("RecordersAutoStart", "B;Missing;C");
  }
  Add(0, "A");
  Add(0, "B");
  Add(0, "C");
  recorders.ActivateRecorders();
  std::vector<std::string> active;
  for (const TRecorder* recorder : recorders.ActiveRecorders()) active.push_back(recorder->FolderName);
  // No recorder has ID 3: only the named folders are switched on.
  EXPECT_EQ(active, (std::vector<std::string>{"B", "C"}));
  EXPECT_NE(std::find(logged.begin(), logged.end(),
                      "2 found HKEY_LOCAL_MACHINE/\\Software\\Ostrel-Systems\\Quorvane: RecordersAutoStart = B;Missing;C"),
            logged.end());
  EXPECT_NE(std::find(logged.begin(), logged.end(), "2 init Recorder B"), logged.end());
  TRegistry user;
  user.SetRootKey(HKEY_CURRENT_USER);
  ASSERT_TRUE(user.OpenKey(recorders.RegistryKey, false));
  EXPECT_EQ(user.ReadInteger("RecorderType"), 0);
  TRegistry machine;
  machine.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(machine.OpenKey(recorders.RegistryKey, false));
  EXPECT_EQ(machine.ReadString("RecordersAutoStart"), "");
}

TEST_F(ManagerTest, QueriesWithoutActiveRecorders) {
  Add(100, "A");
  // ID 0 names no particular recorder: it gives null while none is active, though A exists, and
  // gives A once that is switched on.
  EXPECT_EQ(recorders.FindRecorder(0), nullptr);
  EXPECT_EQ(recorders.GetPrimaryRecorderID(), -1);
  // True with no active recorder, as there is none to wait for. After ActivateRecorder below, A is
  // active but not initialised, and the answer turns false.
  EXPECT_TRUE(recorders.AllRecordersInitialized());
  EXPECT_EQ(recorders.GetRecorderName(100), "A");
  EXPECT_EQ(recorders.GetRecorderName(7), "");
  EXPECT_TRUE(recorders.EnsureRecorderSetup(7, true));
  recorders.ActivateRecorder(100);
  EXPECT_EQ(recorders.FindRecorder(0)->FolderName, "A");
  EXPECT_FALSE(recorders.AllRecordersInitialized());
}

TEST_F(ManagerTest, ChannelLookUps) {
  TChannel one;
  one.ID = 11;
  one.Kanum = 4711;
  one.NameShort = "Eins";
  one.NameLong = "Das Erste";
  recorders.AssignChannels({&one});
  const std::vector<std::string> positions{"11=12", "13=7"};
  recorders.SetChannelPositions(&positions);
  // A null list leaves the earlier positions in place: position 7 is still found below.
  recorders.SetChannelPositions(nullptr);
  EXPECT_EQ(recorders.KanumOfChannel(11), 4711);
  EXPECT_EQ(recorders.ChannelOfKanum(4711), 11);
  EXPECT_EQ(recorders.ChannelOfKanum(1), 0);
  EXPECT_EQ(recorders.ChannelOfPosition("7"), 13);
  // The whole position has to match: 1 is not taken for the start of 12.
  EXPECT_EQ(recorders.ChannelOfPosition("1"), 0);

  std::int32_t kanum = 0;
  std::string first, second;
  // Going in as -2.0, the position is left alone, whereas the 5 further down is replaced by the 12
  // from the list.
  double kept = -2.0;
  recorders.GetChannelInfo(11, kanum, first, second, kept);
  EXPECT_EQ(kanum, 4711);
  EXPECT_EQ(first, "Eins");
  EXPECT_EQ(second, "Das Erste");
  EXPECT_EQ(kept, -2.0);
  double position = 5;
  recorders.GetChannelInfo(11, kanum, first, second, position);
  EXPECT_EQ(position, 12.0);

  TChannel unplaced;
  unplaced.ID = 20;
  recorders.AssignChannels({&one, &unplaced});
  position = 5;
  recorders.GetChannelInfo(20, kanum, first, second, position);
  // Channel 20 has no entry in the position list, so the 5 is overwritten with 0 rather than kept.
  EXPECT_EQ(position, 0.0);
}

TEST_F(ManagerTest, ClosingWithPendingTasksAsksOnlyWhenSomeAreQueued) {
  EXPECT_TRUE(recorders.ConfirmCloseWithPendingTasks());
  EXPECT_TRUE(dialogs.questions.empty());

  Add(100, "A");
  TRec rec;
  rec.Name = "Tatort";
  rec.RecorderId = 100;
  rec.Start = EncodeDate(2026, 12, 20) + 20.25 / 24.0;
  recorders.QueueAddRecord(rec, 0, false, 0);
  dialogs.answerYes = false;
  EXPECT_FALSE(recorders.ConfirmCloseWithPendingTasks());
  ASSERT_EQ(dialogs.questions.size(), 1u);
  // The fake dialog joins question and details with a bar. Numbers in angle brackets come from the
  // fixture's OnGetText, which returns the text's ID instead of a text. The start, 20.25 / 24 of a
  // day, shows as 20:15.
  EXPECT_EQ(dialogs.questions[0], "<114363020>|<114360064>   Tatort   20.12.2026 20:15:00       0 <270001002>\r\r<114363021>");
}

}  // namespace
}  // namespace qv::test
