/*
 * Gives HandleInstanceCommand each command with a real message window and a recording host, then
 * compares the host calls and the posted messages with a table.
 */
#include "shell/tray/instance_commands.h"

#include "platform/core/program_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

struct TTestInstanceHost : TInstanceCommandHost {
  bool MainWindowExists() override { return mainWindow; }
  void BringMainWindowUp() override { calls.push_back("bring up"); }
  void Terminate() override { calls.push_back("terminate"); }
  bool mainWindow = false;
  std::vector<std::string> calls;
};

TEST(InstanceCommandsTest, EachCommandDoesItsOneThing) {
  struct Case {
    WPARAM command;
    bool mainWindow;
    std::vector<std::string> calls;
    bool showMainWindowPosted;
  };
  // A normal start raises an existing main window, and without one asks the start window to show
  // it. Removing and stopping both terminate; 0 and 4 do nothing.
  const Case cases[] = {
      {icNormalStart, false, {}, true},     {icNormalStart, true, {"bring up"}, false},
      {icRemove, true, {"terminate"}, false}, {icStop, false, {"terminate"}, false},
      {0, true, {}, false},                 {4, false, {}, false},
  };
  for (const Case& c : cases) {
    std::vector<WPARAM> shown;
    const HWND startWindow = AllocateHWnd([&](UINT msg, WPARAM wParam, LPARAM) {
      if (msg == WM_QV_SHOWMAINWINDOW) shown.push_back(wParam);
      return LRESULT{0};
    });
    TTestInstanceHost host;
    host.mainWindow = c.mainWindow;
    HandleInstanceCommand(c.command, startWindow, host);
    // The request to show the main window is posted, so it reaches the handler only once the queue
    // is worked.
    ProcessMessages();
    EXPECT_EQ(host.calls, c.calls) << c.command;
    EXPECT_EQ(shown, c.showMainWindowPosted ? std::vector<WPARAM>{mwrSecondInstance} : std::vector<WPARAM>{})
        << c.command;
    DeallocateHWnd(startWindow);
  }
}

}  // namespace
}  // namespace qv
