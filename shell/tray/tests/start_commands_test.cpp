/*
 * Drives HandleStartCommand with a host that plays the genre window and notes the calls. The
 * existence and visibility flags steer the handler and are changed by its calls, so several
 * commands in a row act like a real window. The button position is kept apart from the call list
 * and checked on its own.
 */
#include "shell/tray/start_commands.h"

#include "platform/core/program_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

// A genre window that exists and shows as the host is told; every call is noted.
struct TTestStartCommandHost : TStartCommandHost {
  void StoreGenreWindowState(LPARAM state) override { calls.push_back("save " + std::to_string(state)); }
  bool GenreWindowExists() override { return exists; }
  bool GenreWindowVisible() override { return visible; }
  // Opening only makes the window exist; it becomes visible through PrepareGenreWindow, so the
  // handler has to make both calls.
  void OpenGenreWindow() override {
    exists = true;
    calls.push_back("open");
  }
  void PrepareGenreWindow(bool show) override {
    visible = show;
    calls.push_back(show ? "prepare shown" : "prepare hidden");
  }
  void CloseGenreWindow() override {
    exists = visible = false;
    calls.push_back("close");
  }
  void HideGenreWindow() override {
    visible = false;
    calls.push_back("hide");
  }
  void SetGenreButtonDown(bool down) override { buttonDown = down; }
  void UpdateDownloadSign() override { calls.push_back("sign"); }
  void RemindBarToFront() override { calls.push_back("remind bar"); }
  void MinimiseApplication() override { calls.push_back("minimise"); }
  void NormaliseTopMostWindows() override { calls.push_back("normalise"); }
  void WaitWindow(LPARAM argument) override { calls.push_back("wait " + std::to_string(argument)); }
  void NewVersionNotice(LPARAM argument) override { calls.push_back("notice " + std::to_string(argument)); }

  bool exists = false;
  bool visible = false;
  bool buttonDown = false;
  std::vector<std::string> calls;
};

// The first toggle finds no window, saves 1, opens and shows it; the second finds it visible,
// saves 0 and closes it. The state is saved before the window is touched.
TEST(StartCommandsTest, TogglingTheGenreWindowTwiceComesBackAndSavesTwice) {
  TTestStartCommandHost host;
  HandleStartCommand(scGenreWindow, gwrToggle, host);
  EXPECT_TRUE(host.exists && host.visible && host.buttonDown);
  HandleStartCommand(scGenreWindow, gwrToggle, host);
  EXPECT_FALSE(host.exists || host.buttonDown);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"save 1", "open", "prepare shown", "save 0", "close"}));
}

TEST(StartCommandsTest, GenreWindowRequests) {
  struct Case {
    const char* name;
    bool exists, visible;
    LPARAM argument;
    std::vector<std::string> calls;
    bool existsAfter;
  };
  // The saved number is 1 for shown, 3 for hidden and 0 for closed. A toggle closes only a visible
  // window, so a hidden one is shown. Hiding without a window still creates one, and closing
  // without one saves the state but makes no close call.
  const Case cases[] = {
      {"open an open one again", true, true, gwrOpen, {"save 1", "prepare shown"}, true},
      {"toggle a hidden one shows it", true, false, gwrToggle, {"save 1", "prepare shown"}, true},
      {"hide without a window makes it hidden", false, false, gwrHide, {"save 3", "open", "prepare hidden"}, true},
      {"hide an open one", true, true, gwrHide, {"save 3", "hide"}, true},
      {"close without a window", false, false, gwrClose, {"save 0"}, false},
  };
  for (const Case& c : cases) {
    TTestStartCommandHost host;
    host.exists = c.exists;
    host.visible = c.visible;
    HandleStartCommand(scGenreWindow, c.argument, host);
    EXPECT_EQ(host.calls, c.calls) << c.name;
    // The button follows the existence of the window, not its visibility: it stays down for a
    // hidden one.
    EXPECT_EQ(host.buttonDown, c.existsAfter) << c.name;
  }
}

TEST(StartCommandsTest, TheOtherCommandsAndTheUnknownOnes) {
  TTestStartCommandHost host;
  for (const auto& [command, argument] : std::vector<std::pair<WPARAM, LPARAM>>{
           {scDownloadSign, 0}, {scRemindBarToFront, 0}, {scApplicationWindows, 1}, {scApplicationWindows, 0},
           {scWaitWindow, 1}, {scNewVersionNotice, 0}, {0, 1}, {7, 1}})
    HandleStartCommand(command, argument, host);
  // Eight commands give six calls, because 0 and 7 are ignored. For scApplicationWindows argument
  // 1 normalises and 0 minimises.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"sign", "remind bar", "normalise", "minimise", "wait 1", "notice 0"}));
}

}  // namespace
}  // namespace qv
