/*
 * Runs the whole start sequence on a prepared profile and checks it from three sides: the log
 * lines, the state of the global services, and what the recording host was asked to do. Settings
 * and file changes go into the profile before Start, which prepares the folders, runs the sequence
 * and pumps the messages so that posted ones have reached the host. With a user file the start
 * loads straight through; without one it asks for the welcome first. The fixture's destructor
 * shuts the services down again, and a last test hands proxy settings to a queue without any
 * start.
 */
#include "shell/sequence/start_sequence.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "download/queue/downloader.h"
#include "foundation/settings/user.h"
#include "options/datapage/move_data_path.h"
#include "platform/core/program_messages.h"
#include "platform/core/registry.h"
#include "platform/gui/gui_test_harness.h"
#include "recording/markdialogs/mark_services.h"
#include "shell/sequence/shutdown_sequence.h"
#include "shell/sequence/tests/fake_start_host.h"
#include "shell/sequence/tests/start_profile.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

using TLines = std::vector<std::string>;

class StartSequenceTest : public ::testing::Test {
protected:
  StartSequenceTest() { TestApplication(); }
  // The members are destroyed after this body, so the shutdown still has the host's window and the
  // profile's folders. This also runs for starts that ended early, and the pump hands over
  // messages still queued before the window goes.
  ~StartSequenceTest() override {
    RunShutdownSequence({host.Handle(), {}, {}, {}});
    ProcessMessages();
  }

  void Start() {
    ASSERT_TRUE(profile.PrepareFolders());
    RunStartSequence(host);
    ProcessMessages();
  }

  // What the sequence sent or posted to the start window itself, without the managers' notices.
  std::vector<TFakeStartHost::TMessage> OwnMessages() const {
    std::vector<TFakeStartHost::TMessage> own;
    for (const auto& message : host.messages) {
      if (message.msg != WM_QV_LANGUAGECHANGED) own.push_back(message);
    }
    return own;
  }
  std::vector<UINT> MessageNumbers() const {
    std::vector<UINT> numbers;
    for (const auto& message : OwnMessages()) numbers.push_back(message.msg);
    return numbers;
  }

  TStartProfile profile;
  TFakeStartHost host;
};

TEST_F(StartSequenceTest, LoadsStepByStepAndAsksForTheMainWindow) {
  profile.WriteSettings();
  Start();
  ASSERT_FALSE(Terminating);
  // Part of the log text, and read after Start because preparing the folders sets the paths.
  const std::string skins = GlobalPaths.SkinFolder;
  // Compared as a whole from the first line to the end of the log, so a step that logs something
  // new needs its line here, in its place. A step's end is added to the last line written: "init
  // Skins" has none of its own because the line of the found skin carries it.
  const TLines expected = {
      "init Countries  ...done",
      "init Languages  ...done",
      "init Skins",
      "searching for skinfiles in " + skins,
      "found " + skins + "/standard.qvrskin  ...done",
      "verify data sources",
      "datafiles: 69  ...done",
      "init brand  ...done",
      "loading channel tables  ...done",
      "loading user setup file  ...done",
      "no proxy",
      "setting is LAN",
      // The speech step logs its end in every case.
      "loading colorset definitions  ...done",
      "init vds  ...done",
      "loading remarks",
      "error: File not found: " + profile.UserFolder() + "/remarks.dat, try using backup",
      "error: read error loading backup: File not found: " + profile.UserFolder() + "/remarks.bak  ...done",
      "init tvchannel groups  ...done",
      // The channel-id list is written when a copy is missing.
      "recreated kanum file",
      "init genres  ...done",
      "loading recorder interfaces  ...done",
      "initiating active recorders  ...done",
      "loading skinsource  ...done",
      "loading remindbar  ...done",
      "loading extensions  ...done",
      "loading remind scanner  ...done",
      "gaining available network connections  ...done",
  };
  EXPECT_EQ(profile.LogLines("init Countries"), expected);

  // 12 is the profile's default number of channels.
  EXPECT_EQ(GlobalChannelSetup->GetChannelCount(), 12);
  EXPECT_EQ(GlobalSettings->StartCount, 1);
  EXPECT_EQ(GlobalSettings->SkinFileName, "standard.qvrskin");
  EXPECT_FALSE(GlobalSkin->FileName.empty());
  EXPECT_EQ(WindowServices().HelpFile, profile.Program() + "/help/Quorvane.chm") << "the pages lie in help/Quorvane";
  EXPECT_EQ(GlobalDownloader->ParallelLimit, 2);
  EXPECT_FALSE(GlobalDownloader->Paused) << "paused only for dial-up";
  EXPECT_TRUE(GlobalSpreadKompo->ConnManager.Disabled) << "a LAN user";
  // The recorder manager reads programme data from the cache and hears of the store's recordings.
  const auto& clients = GlobalVDSocket->Clients();
  EXPECT_NE(std::find(clients.begin(), clients.end(), &GlobalRecorders->BroadcastData), clients.end());
  EXPECT_EQ(GlobalRecorders->Remarks, GlobalRemarks.get());
  EXPECT_TRUE(GlobalRemarks->OnRecordAdded && GlobalRemarks->OnDeleteRecord);
  EXPECT_NE(GlobalRecorders->Dialogs, nullptr);
  // The mark dialogs and commands reach the store, the settings and the channels.
  EXPECT_EQ(MarkServices().Remarks, GlobalRemarks.get());
  EXPECT_EQ(MarkServices().Settings, GlobalSettings.get());
  EXPECT_EQ(MarkServices().ChannelSetup, GlobalChannelSetup.get());
  EXPECT_TRUE(MarkServices().ShowFavRem) << "the standard edition";
  EXPECT_EQ(GlobalRecorders->RecordersIniPath, profile.UserFolder() + "/recorders.ini");
  // The shipped colour sets, named by the language file.
  ASSERT_EQ(BrowserDataSet->ColorSets().size(), 21u);
  EXPECT_EQ(BrowserDataSet->ColorSets()[0].Name, "Klassisch");
  EXPECT_EQ(BrowserDataSet->ColorSets()[6].Name, "Himmlisch");
  EXPECT_EQ(BrowserDataSet->GetActiveColorSetId(), GlobalSettings->ColorSetId);
  EXPECT_EQ(BrowserDataSet->TimeFormat, "hh\":\"nn");
  EXPECT_TRUE(host.heartbeat);
  EXPECT_EQ(host.welcomes, 0);
  // Compared in order: the skin is marked first, the recorders last.
  EXPECT_EQ(host.marks, (std::vector<TStepMark>{TStepMark::Skin, TStepMark::Channels, TStepMark::Favorites,
                                                 TStepMark::Recorders}));
  ASSERT_FALSE(host.progress.empty());
  EXPECT_EQ(host.progress.front(), std::make_pair(3, std::string("..")));
  // The text is German, so the language file was already active at this step.
  EXPECT_EQ(host.progress.back(), std::make_pair(40, std::string("Rekorder-Schnittstellen werden geladen ...")));
  const auto own = OwnMessages();
  // A count of one also rules out the tray icon message that a start in the tray sends.
  ASSERT_EQ(own.size(), 1u);
  EXPECT_EQ(own[0].msg, WM_QV_SHOWMAINWINDOW);
  EXPECT_EQ(own[0].wParam, mwrStartModeWindow);
}

// A data-folder move re-points what keeps a folder of its own: logos, banners and the
// extensions list are fetched into and read from the new root at once.
TEST_F(StartSequenceTest, AfterADataMoveLogosBannersAndExtensionsUseTheNewFolders) {
  profile.WriteSettings();
  Start();
  ASSERT_FALSE(Terminating);
  // The paths are copied and the copy is pointed at a root that the test only names and does not
  // create; the three services are then compared with paths built from that root.
  TDirs moved = GlobalPaths;
  const std::string root = GlobalPaths.PublicDataRoot + "-moved";
  PointPathsAt(moved, root);
  FollowDataFolders(moved);
  EXPECT_EQ(GlobalLogoManager->LogoFolder, root + "/TVLogos");
  EXPECT_EQ(GlobalCommEngine->TempFolder, root + "/TVTemp");
  EXPECT_EQ(GlobalExtensions->FileName, root + "/TVOther/Extensions.xml");
}

// The machine's own voices: with espeak-ng's voice data the speaker is set, without it the start
// goes on with the speech turned off.
TEST_F(StartSequenceTest, AChosenSpeakerIsSetUpOrTheSpeechTurnedOff) {
  // The function runs before the user file is saved, so the start reads these values. Speaker
  // 100000 lies past the end of the voice list, which is why the last voice is expected below.
  profile.WriteSettings(1, "standard.qvrskin", [](TUser& User) {
    User.SpeechSpeaker = 100000;
    User.SpeechLevel = 3;
  });
  Start();
  ASSERT_FALSE(Terminating);
  const TLines lines = profile.LogLines("initiate MS speech engine");
  // The step logs its opening line with or without voices, and front() below needs an entry.
  ASSERT_FALSE(lines.empty());
  if (GlobalSpeech->IsReady()) {
    EXPECT_EQ(GlobalSpeech->SpeakerName(), GlobalSpeech->Speakers().back()) << "the number is cut to the last voice";
    EXPECT_EQ(lines.front(), "initiate MS speech engine  speaker set to: " + GlobalSpeech->SpeakerName() + "  ...done");
    EXPECT_EQ(GlobalSpeech->Level, 3);
  } else {
    // Both the stored setting and the engine drop from the 3 written above to 0.
    EXPECT_EQ(GlobalSettings->SpeechLevel, 0);
    EXPECT_EQ(GlobalSpeech->Level, 0);
  }
}

TEST_F(StartSequenceTest, TrayModesAddTheIconOrWaitInTheTray) {
  profile.WriteSettings();
  // Set here and not earlier, since the profile's constructor clears it, and cleared right after
  // the start because it is a global.
  StartInTray = true;
  Start();
  StartInTray = false;
  EXPECT_TRUE(host.waitingInTray);
  // The whole list is compared, so this also shows that no main window was asked for.
  EXPECT_EQ(MessageNumbers(), std::vector<UINT>{WM_QV_TRAYICONSTATE});
}

TEST_F(StartSequenceTest, MissingChannelFilesEndTheStartAtTheInstallationCheck) {
  profile.WriteSettings();
  std::filesystem::remove_all(profile.DataRoot() + "/TVConfig");
  // The folder exists again but is empty, so the check fails on the missing files and not on a
  // missing path.
  std::filesystem::create_directories(profile.DataRoot() + "/TVConfig");
  Start();
  EXPECT_TRUE(Terminating);
  EXPECT_TRUE(ApplicationTerminated());
  const TLines lines = profile.LogLines("init brand");
  // Two lines, the last finished step and the error: nothing is logged after the check fails.
  ASSERT_EQ(lines.size(), 2u);
  // LogLines splits at line feeds and strips only a carriage return at the very end, so the
  // message with its two inner ones stays a single entry.
  EXPECT_EQ(lines[1], "error: missing tv-channel files \r  " + profile.DataRoot() +
                          "/TVConfig\rprogramm terminated while file(s) missing, please reinstall !");
  // The profile has a user file, but the start ended before reading it.
  EXPECT_FALSE(GlobalSettingsLoaded);
  EXPECT_TRUE(OwnMessages().empty());
}

TEST_F(StartSequenceTest, AnEmptySkinFolderEndsTheStartBeforeAnySkinLoads) {
  profile.WriteSettings();
  // This is the one skin the profile puts into the program folder.
  std::filesystem::remove(profile.Program() + "/standard.qvrskin");
  Start();
  EXPECT_TRUE(Terminating);
  const TLines lines = profile.LogLines("init brand");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "error: missing at least one skin file, programm terminated while file(s) missing, please reinstall !");
}

TEST_F(StartSequenceTest, ACancelledWelcomeEndsTheStartWithoutAMainWindow) {
  // No user file was written, so this is a first start, and the host's default welcome result
  // counts as cancelled.
  Start();
  EXPECT_EQ(host.welcomes, 1);
  // 0 is what the sequence passed; the host's own starting value is -1.
  EXPECT_EQ(host.welcomePostalCode, 0);
  EXPECT_TRUE(Terminating);
  // The host is told that the main window closed in place of being asked to show one.
  EXPECT_EQ(MessageNumbers(), std::vector<UINT>{WM_QV_MAINCLOSED});
  const TLines lines = profile.LogLines("opening welcome window");
  EXPECT_EQ(lines, TLines{"opening welcome window  ...done"});
}

TEST_F(StartSequenceTest, AWelcomeThatEndsWellStoresTheCountryAndGoesOn) {
  // In order: ended well, country 41, postal code 8001, language 7, and two flags for dial-up and
  // an imported older installation.
  host.welcome = {true, 41, 8001, 7, true, true};
  Start();
  EXPECT_FALSE(Terminating);
  EXPECT_EQ(GlobalSettings->CountryId, 41);
  EXPECT_EQ(GlobalSettings->PostalCode, 8001);
  EXPECT_TRUE(GlobalSettings->DialUpConnection);
  EXPECT_TRUE(GlobalDownloader->Paused) << "a dial-up connection downloads only when told";
  EXPECT_TRUE(GlobalSettings->OldFavoritesChecked) << "an older installation was imported";
  // The language is read back from the registry under the current user, where the start stored it.
  TRegistry registry;
  registry.SetRootKey(HKEY_CURRENT_USER);
  ASSERT_TRUE(registry.OpenKeyReadOnly(GlobalRegistryKey));
  EXPECT_EQ(registry.ReadInteger("Language"), 7) << "the chosen language is kept for the next start";
  EXPECT_EQ(GlobalSettings->ColorSetId, GlobalModifier->DefaultColorSet);
  // One hide is matched by one show, so the start window does not stay hidden after the welcome.
  EXPECT_EQ(host.hidden, 1);
  EXPECT_EQ(host.shown, 1);
  const TLines lines = profile.LogLines("opening welcome window");
  // The next check reads four entries. Only those are compared, because the log runs on with the
  // remaining steps.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ((TLines{lines.begin(), lines.begin() + 4}),
            (TLines{"opening welcome window", "write userfile", "wrote  ...done", "init tvchannel groups  ...done"}));
  EXPECT_TRUE(std::filesystem::exists(profile.UserFolder() + "/config.dat"));
  // A first start has no user file and no backup: each is named once, and nothing else fails
  // but the missing marks file.
  const TLines loading = profile.LogLines("loading user setup file");
  EXPECT_EQ((TLines{loading.begin(), loading.begin() + 3}),
            (TLines{"loading user setup file",
                    "warning: file not existing:" + profile.UserFolder() + "/config.dat",
                    "warning: file not existing:" + profile.UserFolder() + "/config.bak"}));
  const TLines all = profile.LogLines();
  const auto count = [&all](const std::function<bool(const std::string&)>& match) {
    return std::count_if(all.begin(), all.end(), match);
  };
  EXPECT_EQ(count([](const std::string& line) { return line.find("config.bak") != std::string::npos; }), 1);
  // The two are the missing remarks.dat and its backup remarks.bak. The missing config files are
  // logged as warnings, which do not start with "error: " and so are not counted.
  EXPECT_EQ(count([](const std::string& line) { return line.rfind("error: ", 0) == 0; }), 2);
}

// The queue takes a proxy's values while it is on; switched off, none of them stay behind, and
// direct connections use the address's own port.
TEST(ProxySettingsTest, AProxySwitchedOffLeavesNoValuesWithTheQueue) {
  TUser settings;
  settings.ProxyEnabled = true;
  settings.ProxyHost = "proxy.example";
  // The names cross over on the way: ProxyKindText arrives as the queue's ProxyPort, and
  // ProxyPortText as its StandardPort. The two numbers differ so that a swap would show.
  settings.ProxyKindText = "3128";
  settings.ProxyPortText = "8080";
  settings.ProxyUser = "anna";
  settings.ProxyPassword = "geheim";
  TDownloader downloader;
  TakeProxySettings(settings, downloader);
  EXPECT_TRUE(downloader.UseProxy);
  EXPECT_EQ(downloader.ProxyHost, "proxy.example");
  EXPECT_EQ(downloader.ProxyPort, "3128");
  EXPECT_EQ(downloader.StandardPort, "8080");
  EXPECT_EQ(downloader.ProxyPassword, "geheim");

  // The same queue is used again, still holding the first call's values, so the second call has to
  // clear them and not merely skip them.
  settings.ProxyEnabled = false;
  TakeProxySettings(settings, downloader);
  EXPECT_FALSE(downloader.UseProxy);
  // Pointers let the loop read the queue's own fields, and a failure prints the value left behind.
  for (const std::string* value : {&downloader.ProxyHost, &downloader.ProxyPort, &downloader.StandardPort,
                                   &downloader.ProxyUser, &downloader.ProxyPassword})
    EXPECT_TRUE(value->empty()) << *value;
}

}  // namespace
}  // namespace qv
