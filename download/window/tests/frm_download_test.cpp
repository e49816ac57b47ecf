/*
 * Drives the download window as a user would, against servers set up through the loopback fixture.
 * A typical test adds servers, builds the window, starts a run with request_ and pumps the event
 * loop until the run reaches a state, then checks captions, pixels or visibility. Started with
 * false, the run waits in dsReady until the start button is used. The expected texts are German,
 * from the fixture's language.
 */
#include "download/window/frm_download.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>
#include <set>
#include <vector>

#include "download/run/tests/loopback_fixture.h"
#include "foundation/files/global_paths.h"
#include "foundation/support/language.h"
#include "platform/core/registry_tree.h"
#include "platform/core/tests/registry_value_kinds.h"
#include "platform/core/tests/scoped_environment.h"
#include "platform/core/tests/temp_folder.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/screens.h"
#include "platform/gui/testing/user_input.h"
#include "ui/calendar/scroll_calendar.h"
#include "ui/buttons/speed_button97.h"
#include "ui/skin/skin_new.h"
#include "ui/window/tests/standard_look.h"
#include "ui/window/window_services.h"

namespace qv::testing {
namespace {

class DownloadWindowTest : public LoopbackRun {
protected:
  DownloadWindowTest() {
    TestApplication();
    screens_.monitors = {{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true}};
    UseStandardSkin(skin_);
    EXPECT_TRUE(UseShippedLanguage(language_));
  }
  // The window goes first, while the window services, skin, language and screens it was built
  // under still exist. Left to the member order, it would outlive the reset of WindowServices(),
  // which runs in this body.
  ~DownloadWindowTest() override {
    window_.reset();
    WindowServices() = {};
  }
  // On a second call the new window is built before the assignment destroys the old one, so a test
  // that must not have both at once resets window_ first.
  TfrmDownload& MakeWindow() {
    TDownloadServices services = Services();
    services.GetText = nullptr;  // the window's language
    window_ = std::make_unique<TfrmDownload>(services, "www.quorvane.de", true);
    return *window_;
  }

  TSkinNew skin_;
  TLanguage language_;
  TFakeScreens screens_;
  ScopedService<TScreens> installScreens_{screens_};
  std::unique_ptr<TfrmDownload> window_;
};

TEST_F(DownloadWindowTest, ReadyWindowWaitsForGoAndShowsTheLanConnection) {
  AddServer(Serve("srv"), 1);
  TfrmDownload& window = MakeWindow();
  request_.Background = false;
  window.StartDownloadRun(false, &request_);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.Run().State, dsReady);
  EXPECT_EQ(window.btnGoStop->Caption(), "&Start");
  EXPECT_EQ(window.labRAS->text().toStdString().rfind("Netzwerkverbindung  (", 0), 0u);
  EXPECT_EQ(window.Caption(), "Programmdaten laden");
  EXPECT_TRUE(window.btnClose->isEnabled());
  const QImage ready = RenderWidget(window);
  SaveSnapshot(ready, "download_ready");
  EXPECT_EQ(ready.size(), window.size());
}

// PrefConnection is written as a registry value of each kind in turn. The two text kinds must come
// back as "5" and the others as an empty string, with the window built without an exception.
TEST_F(DownloadWindowTest, APreferredConnectionOfAnotherKindReadsAsNoneAndTheWindowOpens) {
  TempFolder registry;
  ScopedEnvironment env;
  env.Set("QUORVANE_REGISTRY_ROOT", registry.Path());
  const std::string savedKey = GlobalRegistryKey;
  GlobalRegistryKey = "\\Software\\Ostrel-Systems\\Quorvane";
  for (const test::TRegistryValueKind& kind : test::RegistryValueKinds()) {
    SCOPED_TRACE(kind.Name);
    window_.reset();  // a window stores its connection as it goes
    test::WriteRegistryValueOfKind(HKEY_CURRENT_USER, GlobalRegistryKey, "PrefConnection", kind);
    const bool text = kind.Type == REG_SZ || kind.Type == REG_EXPAND_SZ;
    ASSERT_NO_THROW(MakeWindow());
    EXPECT_EQ(window_->Run().PrefConnection, text ? "5" : "");
  }
  // The window is a fixture member and would outlive the locals, so it is destroyed here, while
  // the temporary registry root and the key under test still apply to what it stores.
  window_.reset();
  GlobalRegistryKey = savedKey;
}

TEST_F(DownloadWindowTest, RunThroughTheWindowMarksTheServerAndEndsFinished) {
  peers::TDataServerOptions slow;
  // The delay on names matching data/vd* stretches the data phase, so that the test can catch it
  // with a transfer under way.
  slow.DelayMs = 30;
  slow.FaultPattern = "data/vd*";
  AddServer(Serve("srv", slow), 1);
  AddServer(Serve("srv2"), 0);
  TfrmDownload& window = MakeWindow();
  request_.Background = false;
  window.StartDownloadRun(false, &request_);
  ASSERT_TRUE(ShowActive(window));
  UserClick(*window.btnGoStop, window.btnGoStop->rect().center());
  ASSERT_TRUE(PumpUntil([&] { return window.Run().State == dsDataPhase && window.Run().ActiveTransfers > 0; }));
  QApplication::processEvents();
  const QImage busy = RenderWidget(window);
  SaveSnapshot(busy, "download_busy");
  // The picture covers the whole window, so points of the server box are mapped to window
  // coordinates. The first server's bar is sampled at y 1, the second's at y 5.
  const QPoint servers = window.pbxServers->mapTo(&window, QPoint(5, 1));
  EXPECT_EQ(SamplePixel(busy, servers.x(), servers.y()), clLime) << "the chosen server";
  const QPoint idle = window.pbxServers->mapTo(&window, QPoint(5, 5));
  EXPECT_EQ(SamplePixel(busy, idle.x(), idle.y()), ColorToRGB(clBtnShadow)) << "a server of weight 0 this hour";
  EXPECT_EQ(window.btnGoStop->Caption(), "S&topp");

  ASSERT_TRUE(PumpUntil([&] { return window.Run().State == dsFinished; }));
  EXPECT_TRUE(window.Run().DataComplete);
  EXPECT_EQ(window.labStatus->text().toStdString(), "Die Programmdaten sind auf dem neuesten Stand.");
  EXPECT_EQ(window.btnClose->Caption(), "&Fertig");
  EXPECT_EQ(start_.Closings, 0) << "a visible window waits for the user";
  SaveSnapshot(RenderWidget(window), "download_finished");
  UserClick(*window.btnClose, window.btnClose->rect().center());
  EXPECT_FALSE(window.isVisible());
  // The click hides the window at once, while the closing may be reported only after more events,
  // so the loop is pumped before the count is compared.
  PumpUntil([&] { return start_.Closings == 1; });
  EXPECT_EQ(start_.Closings, 1);
}

// A file refused for its size leaves the data incomplete, and the window says so in German
// instead of calling the data up to date.
TEST_F(DownloadWindowTest, ARunThatMissedAFileSaysTheDataIsIncomplete) {
  std::vector<std::string> days = MadeDayFiles();
  // Only the vd files are kept as candidates; the first is grown to 17 << 20 = 17,825,792 bytes
  // before the run starts, to be refused for its size.
  std::erase_if(days, [](const std::string& name) { return !name.starts_with("vd"); });
  ASSERT_FALSE(days.empty());
  peers::TDataServer& server = Serve("srv");
  std::filesystem::resize_file(Path("srv/data/" + days[0]), std::uintmax_t{17} << 20);
  AddServer(server, 1);
  TfrmDownload& window = MakeWindow();
  request_.Background = false;
  window.StartDownloadRun(false, &request_);
  ASSERT_TRUE(ShowActive(window));
  UserClick(*window.btnGoStop, window.btnGoStop->rect().center());
  ASSERT_TRUE(PumpUntil([&] { return window.Run().State == dsFinished; }));
  QApplication::processEvents();
  EXPECT_FALSE(window.Run().DataComplete);
  EXPECT_EQ(window.labStatus->text().toStdString(), "Die Programmdaten sind nicht vollständig.");
  SaveSnapshot(RenderWidget(window), "download_incomplete");
}

// The letter after a caption's "&", in upper case.
QChar LetterOf(const TSpeedButton97& button) {
  const QString caption = button.text();
  const qsizetype amp = caption.indexOf('&');
  // For "S&topp" amp is 1 and the result is T. Without an "&", or with one at the end, the result
  // is a null QChar, so two such buttons would count as one letter in the test below.
  return amp >= 0 && amp + 1 < caption.size() ? caption[amp + 1].toUpper() : QChar();
}

// Opened over another active window, as from the main window, the ready window has the keys:
// each button its own letter, and Escape closes it, not the window below.
TEST_F(DownloadWindowTest, TheOpenedWindowTakesTheKeysAndEachButtonHasItsLetter) {
  AddServer(Serve("srv"), 1);
  QWidget below;
  below.resize(300, 200);
  ASSERT_TRUE(ShowActive(below));
  TfrmDownload& window = MakeWindow();
  request_.Background = false;
  window.StartDownloadRun(false, &request_);
  ASSERT_TRUE(ProcessEventsUntil([&] { return QApplication::activeWindow() == &window; }));
  const QChar start = LetterOf(*window.btnGoStop);
  const std::vector<QChar> letters{LetterOf(*window.btnSetup), start, LetterOf(*window.btnClose)};
  EXPECT_EQ(std::set<QChar>(letters.begin(), letters.end()).size(), 3u)
      << window.btnSetup->Caption() << " " << window.btnGoStop->Caption() << " " << window.btnClose->Caption();
  ASSERT_TRUE(UserKey(Qt::Key_Escape));
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(below.isVisible());

  window.StartDownloadRun(false, &request_);
  ASSERT_TRUE(ProcessEventsUntil([&] { return QApplication::activeWindow() == &window; }));
  // Qt's key codes for A to Z equal the upper-case character codes, so the letter converts
  // directly, S (0x53) to Qt::Key_S. It was read at the first opening and has to be the same at
  // the second.
  ASSERT_TRUE(UserKey(Qt::Key(start.unicode()), Qt::AltModifier));

  // The button clicks itself a moment after its letter, as it shows the press.
  EXPECT_TRUE(ProcessEventsUntil([&] { return window.Run().State != dsReady; })) << "the start button's letter starts";
  window.Run().StopAndClose();
}

TEST_F(DownloadWindowTest, TheCalendarShowsTheRunsDayAndTakesNoClick) {
  AddServer(Serve("srv"), 1);
  TfrmDownload& window = MakeWindow();
  request_.Background = false;
  window.StartDownloadRun(false, &request_);
  const TDateTime shown = window.CalPos->CurrentDate();
  // Ten pixels into the cell two days on: with an adjust of 0 and cells 50 wide, for instance, x
  // is 110. A calendar that took clicks would change its date there.
  const QPoint twoDaysOn(window.CalPos->CurrentAdjust() + 2 * window.CalPos->DayCellWidth() + 10,
                         window.CalPos->height() / 2);
  UserClick(*window.CalPos, twoDaysOn);
  EXPECT_EQ(window.CalPos->CurrentDate(), shown);
}

}  // namespace
}  // namespace qv::testing
