/*
 * Tests the services through which the program reaches screens, application state, sound, the
 * shell, help, message boxes and the clipboard. Accessors such as Screens() or Sound() return the
 * implementation in force; a ScopedService puts a fake in its place for a scope, and the fakes
 * return preset values or record what they were asked. Help builds on the shell: a request becomes
 * the path of an HTML page that is opened through ShellOpen, so a fake shell also sees what help
 * opens.
 */
#include "foundation/support/error_codes.h"
#include "platform/gui/application_state.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/help_viewer.h"
#include "platform/gui/html_help.h"
#include "platform/gui/message_box.h"
#include "platform/gui/screens.h"
#include "platform/gui/shell_open.h"
#include "platform/gui/sound.h"
#include "platform/core/tests/child_processes.h"
#include "platform/core/tests/scoped_environment.h"
#include "platform/core/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace qv {
namespace {

class SeamsTest : public ::testing::Test {
protected:
  void SetUp() override { TestApplication(); }
};

TEST_F(SeamsTest, QtScreensReportThePrimaryMonitorFirst) {
  const std::vector<TMonitor> monitors = Screens().Monitors();
  ASSERT_FALSE(monitors.empty());
  EXPECT_TRUE(monitors.front().Primary);
  EXPECT_FALSE(IsRectEmpty(monitors.front().Bounds));
}

TEST_F(SeamsTest, FakeScreensGiveTheVirtualScreenAndTheNearestMonitor) {
  TFakeScreens fake;
  // The second monitor lies left of the primary one and reaches lower, so the virtual screen
  // starts at x = -1280 and ends at y = 1124, the larger of 1080 and 1124.
  fake.monitors = {{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true}, {{-1280, 100, 0, 1124}, {-1280, 100, 0, 1124}, false}};
  ScopedService<TScreens> installed(fake);
  const std::vector<TMonitor> monitors = Screens().Monitors();
  EXPECT_EQ(VirtualScreen(monitors), (TRect{-1280, 0, 1920, 1124}));
  struct Case {
    TRect window;
    int monitor;
  };
  // The window from -300 to 200 covers 300 columns of the second monitor and 200 of the primary
  // one, so it belongs to 1. The one at y = 1500 touches neither: it lies 376 pixels below the
  // second monitor, but 420 below and 100 left of the primary one. The last is an empty rectangle
  // inside the second monitor and still finds it.
  for (const Case& c : {Case{{100, 100, 500, 400}, 0}, Case{{-300, 200, 200, 600}, 1}, Case{{-200, 1500, -100, 1600}, 1},
                        Case{{3000, 10, 3100, 20}, 0}, Case{{-50, 150, -50, 150}, 1}})
    EXPECT_EQ(NearestMonitor(monitors, c.window), c.monitor) << c.window.Left << "," << c.window.Top;
  EXPECT_EQ(NearestMonitor({}, {0, 0, 1, 1}), -1);
}

TEST_F(SeamsTest, ReplacementsLastForTheirScopeOnly) {
  TFakeApplicationState inactive;
  inactive.active = false;
  TFakeSound sound;
  {
    ScopedService<TApplicationState> state(inactive);
    ScopedService<TSound> player(sound);
    EXPECT_FALSE(ApplicationActive());
    EXPECT_EQ(Sound().OutputDeviceCount(), 1);
    EXPECT_TRUE(Sound().Play("ding.wav", SND_ASYNC | SND_NODEFAULT));
    Sound().Stop();
  }
  ASSERT_EQ(sound.plays.size(), 1u);
  EXPECT_EQ(sound.plays[0].sound, "ding.wav");
  EXPECT_EQ(sound.plays[0].flags, SND_ASYNC | SND_NODEFAULT);
  EXPECT_EQ(sound.stops, 1);
  // Comparing addresses shows that the default player itself is back, not just one that behaves
  // alike.
  EXPECT_EQ(&Sound(), &TSound::Default());
  // A machine without sound output may report 0, so only the lower bound is checked.
  EXPECT_GE(Sound().OutputDeviceCount(), 0);
  EXPECT_FALSE(Sound().Play("/no/such/ding.wav", SND_ASYNC | SND_NODEFAULT));
  EXPECT_FALSE(Sound().Play("", SND_ASYNC));
}

TEST_F(SeamsTest, ShellOpenAndHelpReportMissingFiles) {
  // No fake is installed yet, so these two requests go to the default implementations.
  EXPECT_EQ(ShellOpen("/no/such/file.txt"), SE_ERR_FNF);
  EXPECT_FALSE(HelpViewer().Show("/no/such/help.chm::/Help_Print.htm", HH_DISPLAY_TOPIC));

  TFakeShellOpen shell;
  ScopedService<TShellOpen> installed(shell);
  EXPECT_TRUE(HelpViewer().Show("/help/Quorvane.chm::/Help_Print.htm", HH_DISPLAY_TOPIC));
  shell.result = SE_ERR_NOASSOC;
  EXPECT_EQ(ShellOpen("http://127.0.0.1/"), SE_ERR_NOASSOC);
  // The page named after :: has become a file in a folder called like the .chm file without its
  // ending, and the help request and the direct one are recorded by the same fake in order.
  EXPECT_EQ(shell.opened, (std::vector<std::string>{"/help/Quorvane/Help_Print.htm", "http://127.0.0.1/"}));

  TFakeHelpViewer help;
  ScopedService<THelpViewer> viewer(help);
  EXPECT_TRUE(HelpViewer().Show("/help/Quorvane.chm", HH_DISPLAY_TOC));
  ASSERT_EQ(help.requests.size(), 1u);
  EXPECT_EQ(help.requests[0].command, HH_DISPLAY_TOC);
}

TEST_F(SeamsTest, HelpOpensTheHtmlFormOfTheHelpFile) {
  // HH_DISPLAY_TOC ignores a page named after :: and gives index.htm, and so does a topic request
  // that names no page.
  EXPECT_EQ(HtmlHelpPage("/opt/qv/Quorvane.chm::/Help_Search.htm", HH_DISPLAY_TOPIC), "/opt/qv/Quorvane/Help_Search.htm");
  EXPECT_EQ(HtmlHelpPage("/opt/qv/Quorvane.chm", HH_DISPLAY_TOC), "/opt/qv/Quorvane/index.htm");
  EXPECT_EQ(HtmlHelpPage("/opt/qv/Quorvane.chm::/Help_Search.htm", HH_DISPLAY_TOC), "/opt/qv/Quorvane/index.htm");
  EXPECT_EQ(HtmlHelpPage("/opt/qv/Quorvane.chm", HH_DISPLAY_TOPIC), "/opt/qv/Quorvane/index.htm");

  TFakeShellOpen shell;
  ScopedService<TShellOpen> installedShell(shell);
  TFakeMessageBox box;
  ScopedService<TMessageBox> installedBox(box);
  EXPECT_EQ(HtmlHelp(0, "/opt/qv/Quorvane.chm::/Help_Print.htm", HH_DISPLAY_TOPIC, 0), HelpViewerWindow);
  EXPECT_TRUE(box.shown.empty());
  shell.result = SE_ERR_FNF;
  // The hook builds the text from the code alone, so the box can be checked without knowing the
  // real wording. The empty hook at the end takes it out again, or later tests would get these
  // texts too.
  SetErrorTextHook([](std::int32_t code) { return "text " + std::to_string(code); });
  EXPECT_EQ(HtmlHelp(0, "/opt/qv/Quorvane.chm", HH_DISPLAY_TOC, 0), 0u);
  EXPECT_EQ(HtmlHelp(0, "/opt/qv/Quorvane.chm", HH_DISPLAY_TOC, 0), 0u) << "each request tries again";
  ASSERT_EQ(box.shown.size(), 2u);
  EXPECT_EQ(box.shown[1].text, "text " + std::to_string(HelpNotShownCode));
  // The successful request and the two failed ones each reached the shell, which makes three,
  // while only the failures showed a box.
  EXPECT_EQ(shell.opened.size(), 3u);
  SetErrorTextHook({});
}

TEST_F(SeamsTest, ShellOpenHandsTheTargetToTheOpenerAsOneArgument) {
  TempFolder folder;
  const std::string record = folder.Path() + "/arguments.txt";
  const std::string opener = folder.Path() + "/xdg-open";
  {
    std::ofstream script(opener);
    // The script writes the number of arguments and then each argument, with a | after every item,
    // so a target split at its blank would show a count above 1. Renaming the finished file keeps
    // the waiting test from reading half a record.
    script << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"" << record << ".part\" && mv \"" << record << ".part\" \"" << record
           << "\"\n";
  }
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  ScopedEnvironment environment;
  environment.Set("PATH", folder.Path() + ":/usr/bin:/bin");
  const auto openedWith = [&](const std::string& target) {
    // The record of the previous call has to go first, or the wait below would end at once with
    // the old arguments.
    std::filesystem::remove(record);
    EXPECT_EQ(ShellOpen(target), ShellOpenSucceeded) << target;
    WaitUntil([&] { return std::filesystem::exists(record); }, 5);
    return TextSoFar(record);
  };
  // The blank arrives as %20, while the semicolon and $(id) come through as plain characters and
  // are not run by a shell.
  EXPECT_EQ(openedWith("mailto:a@b.de?subject=x y;$(id)"), "1|mailto:a@b.de?subject=x%20y;$(id)|");
  EXPECT_EQ(openedWith("http://127.0.0.1/a b"), "1|http://127.0.0.1/a%20b|");
  // A file whose name reads like an option goes as an absolute path.
  std::ofstream(folder.Path() + "/--help").put('x');
  // The working folder belongs to the whole process, so it is switched only for the relative name
  // and then put back.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder.Path());
  EXPECT_EQ(openedWith("--help"), "1|" + folder.Path() + "/--help|");
  std::filesystem::current_path(previous);
}

TEST_F(SeamsTest, ClipboardCarriesText) {
  Clipboard().SetText("Tagesschau \xC3\xA4");
  EXPECT_EQ(Clipboard().Text(), "Tagesschau \xC3\xA4");
  TFakeClipboard fake;
  ScopedService<TClipboard> installed(fake);
  Clipboard().SetText("x");
  EXPECT_EQ(fake.text, "x");
  EXPECT_EQ(fake.sets, 1);
}

}  // namespace
}  // namespace qv
