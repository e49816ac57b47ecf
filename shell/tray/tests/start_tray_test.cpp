/*
 * Runs TStartTray on a real message window with a fake notification area, so that icon calls,
 * tips, popups and posted messages can be compared. The window procedure offers each message to
 * the tray first and records what it leaves over. Sent messages act at once, while anything posted
 * needs ProcessMessages before a check.
 */
#include "shell/tray/start_tray.h"

#include "foundation/support/language.h"
#include "foundation/support/tests/shipped_language.h"
#include "platform/core/program_messages.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/tray/fake_notification_area.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <string>
#include <vector>

namespace qv {
namespace {

struct TTestTrayHost : TStartTrayHost {
  bool RemarksExist() override { return remarks; }
  bool AlarmsOn() override { return alarms; }
  // The change is posted, not sent, so the icon follows only after ProcessMessages.
  void SwitchAlarms() override {
    alarms = !alarms;
    // As the marks store does, to its listeners.
    PostMessage(startWindow, WM_QV_ALARMSTATE, alarms, -1);
  }
  int StartState() override { return startState; }
  void Terminate() override { ++terminations; }

  bool remarks = true;
  bool alarms = true;
  int startState = 0;
  int terminations = 0;
  HWND startWindow = 0;
};

class StartTrayTest : public ::testing::Test {
protected:
  // The order counts: the window exists before the tray that registers it, and the language comes
  // last because it fills the captions the tests look up.
  StartTrayTest() {
    QImage on(16, 16, QImage::Format_RGB32), off(16, 16, QImage::Format_RGB32);
    on.fill(Qt::green);
    off.fill(Qt::gray);
    onIcon = QIcon(QPixmap::fromImage(on));
    offIcon = QIcon(QPixmap::fromImage(off));
    startWindow = AllocateHWnd([this](UINT msg, WPARAM wParam, LPARAM lParam) {
      // The tray is still null while the window is being created and again after the reset in the
      // destructor, hence the test before the call.
      if (tray && tray->HandleMessage(msg, wParam, lParam)) return LRESULT{0};
      posted.push_back({msg, wParam});
      return LRESULT{0};
    });
    host.startWindow = startWindow;
    tray = std::make_unique<TStartTray>(host, startWindow, "Quorvane", onIcon, offIcon);
    EXPECT_TRUE(ActivateShippedLanguage(language));
    tray->ApplyLanguage(language);
  }
  ~StartTrayTest() override {
    // The tray goes first, as its destructor still names the window to the notification area.
    tray.reset();
    DeallocateHWnd(startWindow);
  }

  const TNotifyIconData* Icon() const { return area.Icon(startWindow); }
  // Copies of a QIcon share its cache key, so this tells which of the two icons is shown without
  // comparing pixels.
  bool ShowsAlarmsOn() const { return Icon() && Icon()->Icon.cacheKey() == onIcon.cacheKey(); }
  bool ShowsAlarmsOff() const { return Icon() && Icon()->Icon.cacheKey() == offIcon.cacheKey(); }
  QAction* MenuEntry(const QString& text) const {
    for (QAction* action : tray->TrayMenu().actions())
      if (action->text() == text) return action;
    return nullptr;
  }

  struct TPosted {
    UINT msg;
    WPARAM wParam;
    bool operator==(const TPosted&) const = default;
  };

  // Members are built in this order: the application before the icons made from pixmaps, and the
  // fake area installed before the tray asks for it.
  QApplication& application = TestApplication();
  TFakeNotificationArea area;
  ScopedService<TNotificationArea> areaInstalled{area};
  QIcon onIcon, offIcon;
  TTestTrayHost host;
  HWND startWindow = 0;
  TLanguage language;
  std::unique_ptr<TStartTray> tray;
  std::vector<TPosted> posted;
};

TEST_F(StartTrayTest, IconFollowsTheRequestsAndTheAlarmState) {
  struct Step {
    const char* name;
    std::function<void()> act;
    int state;
    const char* call;  // the notification-area call the step makes, if any
  };
  const auto request = [this](WPARAM state) { return [this, state] { SendMessage(startWindow, WM_QV_TRAYICONSTATE, state, 0); }; };
  // Sets the host's alarm state directly and announces it with a sent message, so no queue has to
  // be worked between steps.
  const auto alarms = [this](bool on) {
    return [this, on] {
      host.alarms = on;
      SendMessage(startWindow, WM_QV_ALARMSTATE, on, -1);
    };
  };
  // Each step starts from the state the previous one left. With alarms off, request 1 ends in
  // state 2. After the removal, switching the alarms on leaves the state at 0 without a call, and
  // only the next request adds the icon.
  const Step steps[] = {
      {"alarm change without an icon adds none", alarms(false), 0, nullptr},
      {"first request adds the alarms-off icon", request(1), 2, "add"},
      {"the same request again changes nothing", request(1), 2, nullptr},
      {"alarms on", alarms(true), 1, "modify"},
      {"alarms off", alarms(false), 2, "modify"},
      {"removed", request(0), 0, "delete"},
      {"added again", alarms(true), 0, nullptr},
      {"added with alarms on", request(1), 1, "add"},
  };
  for (const Step& step : steps) {
    const std::size_t calls = area.calls.size();
    step.act();
    EXPECT_EQ(tray->TrayIconState(), step.state) << step.name;
    if (!step.call) {
      EXPECT_EQ(area.calls.size(), calls) << step.name;
      continue;
    }
    // An assertion, since the checks below read the last call and need it to come from this step.
    ASSERT_EQ(area.calls.size(), calls + 1) << step.name;
    const TNotifyIconMessage expected = std::string(step.call) == "add"      ? NIM_ADD
                                        : std::string(step.call) == "modify" ? NIM_MODIFY
                                                                             : NIM_DELETE;
    EXPECT_EQ(area.calls.back().message, expected) << step.name;
    EXPECT_EQ(area.calls.back().data.CallbackMessage, WM_QV_TRAYICON) << step.name;
  }
  EXPECT_TRUE(ShowsAlarmsOn());
  EXPECT_EQ(Icon()->Tip, "Quorvane");
}

TEST_F(StartTrayTest, SwitchingAlarmsInTheMenuChangesPictureAndTipBothWays) {
  SendMessage(startWindow, WM_QV_TRAYICONSTATE, 1, 0);
  ASSERT_TRUE(ShowsAlarmsOn());
  QAction* alarm = MenuEntry("Alarm an");
  ASSERT_NE(alarm, nullptr);

  alarm->trigger();
  ProcessMessages();
  EXPECT_TRUE(ShowsAlarmsOff());
  EXPECT_EQ(Icon()->Tip, "Quorvane (Alarm aus)");
  // No menu is really opened here, so the signal is raised by hand to make the tray refresh the
  // check mark.
  emit tray->TrayMenu().aboutToShow();
  EXPECT_FALSE(alarm->isChecked());

  alarm->trigger();
  ProcessMessages();
  EXPECT_TRUE(ShowsAlarmsOn());
  EXPECT_EQ(Icon()->Tip, "Quorvane");
  emit tray->TrayMenu().aboutToShow();
  EXPECT_TRUE(alarm->isChecked());
}

TEST_F(StartTrayTest, AfterTheTaskbarRestartsTheIconIsBackWithTheCurrentAlarmState) {
  SendMessage(startWindow, WM_QV_TRAYICONSTATE, 1, 0);
  // Changed without a message, so only the adding after the restart can pick up the new state.
  host.alarms = false;
  area.Restart();
  // The fake drops the icon at once; the tray adds it again when the queued messages are worked.
  EXPECT_EQ(Icon(), nullptr);
  ProcessMessages();
  EXPECT_TRUE(ShowsAlarmsOff());
  EXPECT_EQ(tray->TrayIconState(), 2);
  EXPECT_EQ(area.calls.back().message, NIM_ADD);
}

TEST_F(StartTrayTest, MouseOnTheIconOpensTheMainWindowOrTheMenu) {
  SendMessage(startWindow, WM_QV_TRAYICONSTATE, 1, 0);
  area.Mouse(startWindow, 0, WM_LBUTTONDBLCLK);
  area.Mouse(startWindow, 0, WM_LBUTTONUP);
  // Handling a mouse message posts another one to the same window, so the queue is worked twice.
  // The button release after the double click must add nothing.
  ProcessMessages();
  ProcessMessages();
  EXPECT_EQ(posted, (std::vector<TPosted>{{WM_QV_SHOWMAINWINDOW, mwrTrayDoubleClick}}));
  EXPECT_TRUE(area.poppedUp.empty());

  posted.clear();
  area.Mouse(startWindow, 0, WM_RBUTTONUP);
  ProcessMessages();
  ProcessMessages();
  ASSERT_EQ(area.poppedUp.size(), 1u);
  EXPECT_EQ(area.poppedUp[0], &tray->TrayMenu());
  // The tray posts WM_NULL after the popup and does not claim it, so it ends up among the recorded
  // messages.
  EXPECT_EQ(posted, (std::vector<TPosted>{{WM_NULL, 0}}));
}

TEST_F(StartTrayTest, MenuEntriesAndDialling) {
  std::vector<QString> captions;
  // The menu also holds a hidden separator, which would otherwise appear as an empty caption.
  for (QAction* action : tray->TrayMenu().actions())
    if (action->isVisible()) captions.push_back(action->text());
  EXPECT_EQ(captions, (std::vector<QString>{"Öffnen", "Alarm an", "Programmdaten aktualisieren", "Beenden"}));
  EXPECT_EQ(tray->TrayMenu().defaultAction(), tray->popOpen);

  tray->popOpen->trigger();
  tray->popDownload->trigger();
  ProcessMessages();
  EXPECT_EQ(posted, (std::vector<TPosted>{{WM_QV_SHOWMAINWINDOW, mwrTrayMenuOpen}, {WM_QV_STARTDOWNLOAD, 0}}));

  // "Beenden" is off while dialling and ignored while the start runs.
  SendMessage(startWindow, WM_QV_DIALING, 1, 0);
  EXPECT_FALSE(tray->popClose->isEnabled());
  SendMessage(startWindow, WM_QV_DIALING, 0, 0);
  EXPECT_TRUE(tray->popClose->isEnabled());
  // The entry stays enabled during the start; the tray asks the host for its state when the entry
  // is chosen and drops the request unless it is 0.
  host.startState = 1;
  tray->popClose->trigger();
  EXPECT_EQ(host.terminations, 0);
  host.startState = 0;
  tray->popClose->trigger();
  EXPECT_EQ(host.terminations, 1);
}

TEST_F(StartTrayTest, WithoutTheMarksStoreTheIconShowsTheRequestedState) {
  host.remarks = false;
  host.alarms = false;
  // Without the store the alarm state is not consulted, so request 1 shows the alarms-on icon
  // although the host's alarms are off.
  SendMessage(startWindow, WM_QV_TRAYICONSTATE, 1, 0);
  EXPECT_TRUE(ShowsAlarmsOn());
  // The entry must not reach SwitchAlarms now; a call would have turned the flag to true.
  tray->popAlertOn->trigger();
  EXPECT_FALSE(host.alarms);
}

}  // namespace
}  // namespace qv
