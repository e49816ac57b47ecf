/*
 * Runs the start sequence against the recording host, then the shutdown sequence, and checks what
 * the shutdown logs, stores and frees. The services are globals, so each test starts them itself
 * before shutting them down. ProcessMessages between the two sequences delivers what the start
 * posted while the services still exist.
 */
#include "shell/sequence/shutdown_sequence.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/gui/gui_test_harness.h"
#include "recording/markdialogs/mark_services.h"
#include "shell/sequence/window_cells.h"
#include "shell/start/start_unit.h"
#include "shell/sequence/start_sequence.h"
#include "shell/sequence/tests/fake_start_host.h"
#include "shell/sequence/tests/start_profile.h"

namespace qv {
namespace {

using TLines = std::vector<std::string>;

// The order is part of the check: remarks and settings are stored before their services go down.
// Whole lists are compared, so an extra line fails as well as a missing one.
const TLines ShutdownLines = {
    "prepare shutdown scanner", "prepare shutdown recorders", "store remarks",      "store settings",
    "shutting down LM",         "shutting down forms",        "shutdown DLoader",   "shutdown remindscanner",
    "shutdown recorders",       "shutdown remarks",           "shutdown data socket", "Down all",
};

// Works on its own copy and drops every equal line; a list without that line comes back unchanged.
TLines Without(TLines Lines, const std::string& Line) {
  Lines.erase(std::remove(Lines.begin(), Lines.end(), Line), Lines.end());
  return Lines;
}

class ShutdownSequenceTest : public ::testing::Test {
protected:
  ShutdownSequenceTest() { TestApplication(); }

  void StartAndShutDown() {
    ASSERT_TRUE(profile.PrepareFolders());
    RunStartSequence(host);
    ProcessMessages();
    RunShutdownSequence({host.Handle(), [this] { ++heartbeatStops; }, [this] { ++heartbeatFrees; }, {}});
  }

  // Reads the file into a fresh TUser, so the count comes from the disk and not from
  // GlobalSettings, which the shutdown has freed.
  static std::int32_t StoredStartCount(const std::string& FileName) {
    TUser user;
    user.LoadFromFile(FileName);
    return user.StartCount;
  }

  // Declared before the host, so it is destroyed after it: the host's window goes while the
  // profile's globals are still set.
  TStartProfile profile;
  TFakeStartHost host;
  int heartbeatStops = 0, heartbeatFrees = 0;
};

TEST_F(ShutdownSequenceTest, SavesTheUsersDataAndFreesEveryService) {
  profile.WriteSettings();
  StartAndShutDown();
  EXPECT_EQ(profile.LogLines("prepare shutdown scanner"), ShutdownLines);
  EXPECT_EQ(heartbeatStops, 1);
  EXPECT_EQ(heartbeatFrees, 1);
  EXPECT_TRUE(std::filesystem::exists(profile.UserFolder() + "/remarks.dat"));
  EXPECT_EQ(StoredStartCount(profile.UserFolder() + "/config.dat"), 1);
  // Joined with ||, so a single service left behind fails the check.
  EXPECT_FALSE(GlobalVDSocket || GlobalSettings || GlobalRecorders || GlobalRemarks || GlobalLanguage || GlobalSkin ||
               GlobalChannelSetup || BrowserDataSet || SkinFileList || RemindBarWindow || GlobalSysInfo);
  // These are plain pointers to the services above and must be cleared with them, or they would
  // dangle.
  EXPECT_FALSE(MarkServices().Remarks || MarkServices().Settings || MarkServices().ChannelSetup);
}

TEST_F(ShutdownSequenceTest, ADebugStartHasTheDebugWindowUntilTheShutdown) {
  DebugMode = true;
  ASSERT_TRUE(profile.PrepareFolders());
  RunStartSequence(host);
  // The flag is global; clearing it before the next assertion keeps a failure there from leaving
  // it on for later tests.
  DebugMode = false;
  ASSERT_TRUE(DebugWindow);
  EXPECT_TRUE(DebugWindow->isVisible());
  DebugWindow->btnRefresh->click();
  EXPECT_NE(DebugWindow->mmoSock->toPlainText().toStdString().find("VDSock Report"), std::string::npos);
  ProcessMessages();
  RunShutdownSequence({host.Handle(), [] {}, [] {}, {}});
  EXPECT_FALSE(DebugWindow);
}

TEST_F(ShutdownSequenceTest, AfterAnEarlyStopTheUsersFilesStayAsTheyWere) {
  TUser user;
  user.FileName = profile.UserFolder() + "/config.dat";
  user.CountryId = 41;
  user.StartCount = 5;
  user.SaveToFile();
  // An emptied channel folder ends the start before the user file is read, so the shutdown holds
  // no loaded settings; storing those would lose the count of 5.
  std::filesystem::remove_all(profile.DataRoot() + "/TVConfig");
  std::filesystem::create_directories(profile.DataRoot() + "/TVConfig");

  StartAndShutDown();
  EXPECT_TRUE(Terminating);
  EXPECT_EQ(Without(profile.LogLines("prepare shutdown scanner"),
                    "error: source favorites not loaded and not changed, no save to file!"),
            ShutdownLines);
  EXPECT_FALSE(std::filesystem::exists(profile.UserFolder() + "/remarks.dat"));
  EXPECT_EQ(StoredStartCount(user.FileName), 5);
}

// The recorders keep a look-up into the settings; the settings must still be there when the
// recorders go.
TEST_F(ShutdownSequenceTest, TheSettingsOutliveTheRecorders) {
  // A destroyed copy writes whether the settings exist at that moment; the last write, made when
  // the recorders let go of the handler, is the one the test reads.
  struct TWitness {
    bool* settingsAlive;
    ~TWitness() { *settingsAlive = GlobalSettings != nullptr; }
  };
  bool settingsAliveAtRecordersEnd = false;
  profile.WriteSettings();
  ASSERT_TRUE(profile.PrepareFolders());
  RunStartSequence(host);
  ProcessMessages();
  auto witness = std::make_shared<TWitness>(TWitness{&settingsAliveAtRecordersEnd});
  GlobalRecorders->OnGetProxy = [witness](std::string&, std::string&, std::string&, std::string&, std::string&) {};
  // Leaves the handler as the only owner, so the witness ends with it and not with the test.
  witness.reset();
  RunShutdownSequence({host.Handle(), {}, {}, {}});
  EXPECT_TRUE(settingsAliveAtRecordersEnd);
}

}  // namespace
}  // namespace qv
