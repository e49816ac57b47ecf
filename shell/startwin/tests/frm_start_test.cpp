#include "shell/startwin/frm_start.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>

#include "platform/core/program_messages.h"
#include "platform/core/registry.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/message_pump.h"
#include "shell/sequence/tests/start_profile.h"
#include "shell/sequence/window_cells.h"
#include "shell/services/global_services.h"
#include "ui/controls/custom_shape.h"
#include "ui/skin/gradient.h"

namespace qv {
namespace {

using TLines = std::vector<std::string>;

// Runs the event loop until the condition holds or five seconds have passed.
bool PumpUntil(const std::function<bool()>& condition) {
  QElapsedTimer clock;
  clock.start();
  while (!condition() && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return condition();
}

class FrmStartTest : public ::testing::Test {
protected:
  FrmStartTest() {
    TestApplication();
    // The edition module is read from the program folder.
    std::filesystem::copy_file(QV_STRUCT_KV_PATH, profile.Program() + "/Struct_KV.so");
  }

  bool MainWindowShown() const { return MainWindow && MainWindow->isVisible(); }

  TStartProfile profile;
  TQtMessagePump pump;
};

TEST_F(FrmStartTest, StartsShowsTheMainWindowAndShutsDownWithItsSaves) {
  profile.WriteSettings();
  {
    TfrmStart start;
    EXPECT_EQ(StartWindowHandle, start.Handle());
    ASSERT_TRUE(start.isVisible());
    EXPECT_EQ(start.width(), start.ImgLogo->width());
    SaveSnapshot(RenderWidget(start), "start_window");
    start.ShowProgress(40, "Rekorder-Schnittstellen werden geladen ...");
    for (QLabel* mark : {start.imgSkin, start.imgChn, start.imgFav}) mark->show();
    SaveSnapshot(RenderWidget(start), "start_window_progress");
    ASSERT_TRUE(PumpUntil([this] { return MainWindowShown(); }));
    EXPECT_FALSE(start.isVisible());
    EXPECT_EQ(start.StartState, 0);
    EXPECT_FALSE(start.imgBook->isHidden());
    SaveSnapshot(RenderWidget(*MainWindow), "main_window_stand_in");
    EXPECT_EQ(profile.LogLines("Loading user interface"),
              (TLines{"Loading user interface", "Loading main window", "initiated main window"}));
  }
  EXPECT_EQ(StartWindowHandle, 0u);
  EXPECT_FALSE(MainWindow);
  const TLines lines = profile.LogLines("messg: down all");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "messg: down all TfrmStart");
  EXPECT_EQ(lines.back(), "Down all");
  EXPECT_TRUE(std::filesystem::exists(profile.UserFolder() + "/remarks.dat"));
  EXPECT_EQ(profile.LogLines().front(),
            "============================================================================");
}

TEST_F(FrmStartTest, ARunThatMustNotStartShowsNothingAndWritesNoLog) {
  Terminating = true;
  {
    TfrmStart start;
    EXPECT_TRUE(ApplicationTerminated());
    EXPECT_FALSE(start.isVisible());
  }
  EXPECT_FALSE(std::filesystem::exists(profile.DataRoot() + "/startlog.txt"));
}

// A second start's "show" while the modal welcome window runs waits until the sequence is done,
// also when the start goes to the tray.
TEST_F(FrmStartTest, AShowRequestDuringTheWelcomeWaitsForTheEndOfTheSequence) {
  StartInTray = true;
  TfrmStart start;
  bool mainWindowDuringWelcome = true;
  start.WelcomeRunner = [&](std::int32_t) {
    SendMessage(StartWindowHandle, WM_QV_INSTANCECOMMAND, icNormalStart, 0);
    for (int round = 0; round < 5; ++round) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    mainWindowDuringWelcome = MainWindow != nullptr;
    return TWelcomeResult{true, 1, 0};
  };
  ASSERT_TRUE(PumpUntil([this] { return MainWindowShown(); }));
  StartInTray = false;
  EXPECT_FALSE(mainWindowDuringWelcome);
  EXPECT_EQ(profile.LogLines("Loading user interface").size(), 3u);
}

TEST_F(FrmStartTest, HiddenStartWindowAndProgressBounds) {
  profile.WriteSettings();
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(GlobalRegistryKey, true));
    registry.WriteBool("HideStartWindow", true);
  }
  TfrmStart start;
  EXPECT_FALSE(start.isVisible());
  start.ShowProgress(-5, "x");
  EXPECT_EQ(start.box->width(), 0);
  start.ShowProgress(100, "y");
  EXPECT_EQ(start.box->width(), start.Shape2->width());
  EXPECT_EQ(start.labDescr->text(), "y");
  ASSERT_TRUE(PumpUntil([this] { return MainWindowShown(); }));
  EXPECT_FALSE(start.isVisible());
}

}  // namespace
}  // namespace qv
