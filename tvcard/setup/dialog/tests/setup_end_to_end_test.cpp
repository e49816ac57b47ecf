// The set-up program's whole round: pairs made against the card's channel list, saved, shown
// again at the next run, and taken up by Quorvane's next start.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "platform/core/whole_file.h"
#include "recording/manager/recorders.h"
#include "recording/tvcard/recorder_wendrake.h"
#include "tvcard/setup/dialog/tests/channel_map_dialog_fixture.h"
#include "tvcard/setup/interface_registry.h"

namespace qv {
namespace {

using ::testing::ElementsAre;
using D = CChannelMapDialog;

// One pass through both programs: the first dialog saves, a second one reads the saved pairs, and
// a TRecorders object then plays Quorvane's start on the same registry. The order matters, as each
// stage works on what the previous one left.
TEST_F(ChannelMapDialogTest, AutoAssignedPairsAreSavedShownAgainAndActivateTheTvCardRecorder) {
  RegisterScriptInterface();
  InstallDevice(11);
  // Chosen for the matching rules: "ard" differs in case from the guide's name, ZDF occurs twice
  // under ids 9 and 5, and "Mein Kanal" is unknown to the guide.
  SetCardChannels({{.id = 7, .name = u"CNN"}, {.id = 3, .name = u"ard"}, {.id = 9, .name = u"ZDF"},
                   {.id = 5, .name = u"ZDF"}, {.id = 11, .name = u"Sat1"}, {.id = 12, .name = u"Mein Kanal"}});
  CChannelMapDialog& dialog = Open();
  Click(D::IdAutoAssign);
  // The second run finds nothing new and reports 0 of 6, so repeating it neither doubles a pair
  // nor gives the second ZDF a partner.
  Click(D::IdAutoAssign);
  // Rows follow the order of the card's list. Three of the six channels pair: CNN, the first ZDF
  // and Sat1.
  const std::vector<std::string> pairs = {"CNN = CNN, (CNN Europe)", "ZDF = ZDF, (Zweites Deutsches Fernsehen)",
                                          "Sat1 = Sat1, (Satelitenfernsehen 1)"};
  EXPECT_EQ(MappingRows(), pairs);
  SaveSnapshot(RenderWidget(dialog), "setup_channel_map_dialog");
  // Set only now, because the two reports above would have used up the answer.
  answers_ = {IDYES};
  Click(D::IdOk);
  EXPECT_EQ(dialog.result(), 1);
  EXPECT_THAT(shown_, ElementsAre(
                          TShownMessage{"3 von 6 verf\u00fcgbaren Kan\u00e4len konnten automatisch zugeordnet werden.",
                                        "Automatische Zuordnung", MB_OK, true},
                          TShownMessage{"0 von 6 verf\u00fcgbaren Kan\u00e4len konnten automatisch zugeordnet werden.",
                                        "Automatische Zuordnung", MB_OK, true},
                          TShownMessage{"Die Einstellungen haben sich ge\u00e4ndert. M\u00f6chten Sie die Einstellungen "
                                        "speichern?",
                                        "Einstellungen speichern", MB_YESNO, true},
                          TShownMessage{"Die Einstellungen wurden erfolgreich gespeichert.", "Einstellungen speichern",
                                        MB_OK, true}));

  // The guide's KANUMs with the card's device type and ids; every card channel's name.
  EXPECT_EQ(ReadWholeFileText(File("channels.dat")), "0120001 11 7\r\n0010002 11 9\r\n0010005 11 11\r\n");
  // Sorted by channel id and including unpaired channels, while channels.dat keeps the order of
  // the table and has only pairs. There the ZDF line carries id 9, the first of the two in the
  // card's list.
  EXPECT_EQ(ReadWholeFileText(File("names.dat")), "3 ard\r\n5 ZDF\r\n7 CNN\r\n9 ZDF\r\n11 Sat1\r\n12 Mein Kanal\r\n");
  TRegistry program;
  program.SetRootKey(HKEY_CURRENT_USER);
  ASSERT_TRUE(program.OpenKeyReadOnly(ProgramKeyPath));
  // The recorder program is expected in the set-up program's own folder.
  EXPECT_EQ(program.ReadString("RecorderWendrakeCallFile"), File("Tapewell"));
  EXPECT_EQ(program.ReadString("RecorderWendrakeConfig"), program_);
  EXPECT_EQ(program.ReadInteger("RecorderWendrake"), 1);
  TRegistry machine;
  machine.SetRootKey(HKEY_LOCAL_MACHINE);
  // This key belongs to the whole machine, unlike the program's settings above, which are stored
  // for the current user.
  ASSERT_TRUE(machine.OpenKeyReadOnly(InterfaceKeyPath));
  EXPECT_EQ(machine.ReadInteger("IsInitialized"), 1);
  EXPECT_EQ(machine.ReadString("Setup"), program_);

  // The next run shows the saved pairs; nothing changed, so OK closes without a question.
  shown_.clear();
  // Builds a new dialog, so the rows can only come from what was saved.
  Open();
  EXPECT_EQ(MappingRows(), pairs);
  Click(D::IdOk);
  EXPECT_TRUE(shown_.empty());

  // Quorvane's next start finds "RecorderType" 3, activates the TV-card recorder and clears it.
  ASSERT_EQ(program.ReadInteger("RecorderType"), 3);
  // The recorder list gets an empty profile, so that only the registry value can make a recorder
  // active.
  TempFolder profile;
  TRecorders recorders;
  recorders.RegistryKey = ProgramKeyPath;
  recorders.RecordersIniPath = profile.Path() + "/recorders.ini";
  // The closing slash is needed, as folder names are appended directly.
  recorders.InterfacesFolder = profile.Path() + "/Interfaces/";
  std::filesystem::create_directories(recorders.InterfacesFolder + "Wendrake");
  // The temporary stream is closed at the end of the statement, so the file is complete before
  // LoadInterfaces reads it.
  std::ofstream(recorders.InterfacesFolder + "Wendrake/recorder.ini") << "recordertype=rct_wendrake\n";
  // Loading comes first, since activation can only choose among the interfaces already loaded.
  recorders.LoadInterfaces(0);
  recorders.ActivateRecorders();
  ASSERT_EQ(recorders.ActiveRecorders().size(), 1u);
  // The cast gives null for a recorder of another class, so this checks the type and not just the
  // count.
  EXPECT_NE(dynamic_cast<const TRecorderWendrake*>(recorders.ActiveRecorders().front()), nullptr);
  EXPECT_EQ(recorders.ActiveRecorders().front()->RecorderID, WendrakeRecorderId);
  TRegistry after;
  after.SetRootKey(HKEY_CURRENT_USER);
  ASSERT_TRUE(after.OpenKeyReadOnly(ProgramKeyPath));
  // Back to 0, so the activation happens once and a later start doesn't repeat it.
  EXPECT_EQ(after.ReadInteger("RecorderType"), 0);
}

}  // namespace
}  // namespace qv
