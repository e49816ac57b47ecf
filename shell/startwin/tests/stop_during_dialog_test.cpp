// A stop from outside ("-stop", handed to the start window over the bus) while the recorder's
// error box waits for the user: the box closes, the program ends and its shutdown saves the marks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <filesystem>

#include "platform/core/program_messages.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/message_pump.h"
#include "recording/manager/recorders.h"
#include "shell/mainwin/frm_main.h"
#include "shell/sequence/tests/start_profile.h"
#include "shell/sequence/window_cells.h"
#include "shell/services/application.h"
#include "shell/services/global_services.h"
#include "shell/startwin/frm_start.h"

namespace qv {
namespace {

TEST(StopDuringADialog, EndsTheProgramAndSavesTheMarks) {
  TestApplication();
  TStartProfile profile;
  TQtMessagePump pump;
  std::filesystem::copy_file(QV_STRUCT_KV_PATH, profile.Program() + "/Struct_KV.so");
  profile.WriteSettings();
  const std::string marks = profile.UserFolder() + "/remarks.dat";
  bool boxReturned = false;
  {
    TfrmStart start;
    ASSERT_TRUE(ProcessEventsUntil([] { return MainWindow && MainWindow->isVisible() && GlobalRecorders; }));
    std::filesystem::remove(marks);
    QTimer::singleShot(0, [&] {
      QTimer::singleShot(100, [] { PostMessage(StartWindowHandle, WM_QV_INSTANCECOMMAND, icStop, 0); });
      // Only should the stop not reach the box: the test then closes it itself.
      QTimer::singleShot(10000, [] {
        for (QWidget* window : QApplication::topLevelWidgets())
          if (window->isModal() && window->isVisible()) window->close();
      });
      GlobalRecorders->Dialogs->ShowTaskFailure("Aufnahme fehlgeschlagen", "", "", false);
      boxReturned = true;
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_LT(clock.elapsed(), 8000) << "the box waited for the user";
  }
  ResetApplicationTerminated();
  EXPECT_TRUE(boxReturned);
  EXPECT_FALSE(profile.LogLines("messg: Inst: Stop").empty());
  const std::vector<std::string> down = profile.LogLines("messg: down all");
  ASSERT_FALSE(down.empty());
  EXPECT_EQ(down.back(), "Down all");
  EXPECT_TRUE(std::filesystem::exists(marks)) << "the marks were not saved";
}

}  // namespace
}  // namespace qv
