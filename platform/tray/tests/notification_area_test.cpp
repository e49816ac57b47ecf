/*
 * Checks the Qt tray area through the service interface, with a window handle that records each
 * message it receives. Icon state is read from the Qt icon itself, mouse actions are simulated by
 * emitting its signal, and a tray restart by registering the watcher's name on the session bus.
 */
#include "platform/tray/notification_area.h"

#include "platform/core/program_messages.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/ipc/session_bus.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QSystemTrayIcon>

#include <tuple>
#include <vector>

namespace qv {
namespace {

constexpr UINT CallbackMessage = WM_USER + 6;

class NotificationAreaTest : public ::testing::Test {
protected:
  void SetUp() override {
    window = AllocateHWnd([this](UINT msg, WPARAM wParam, LPARAM lParam) {
      received.emplace_back(msg, wParam, lParam);
      return LRESULT{0};
    });
  }
  void TearDown() override {
    // The area outlives the single test, so icon and listener are taken out here. The delete
    // simply returns false when the test left no icon, and its result is ignored.
    TNotifyIconData data = Record("");
    NotificationArea().NotifyIcon(NIM_DELETE, data);
    NotificationArea().RemoveTaskbarListener(window);
    DeallocateHWnd(window);
  }

  TNotifyIconData Record(const std::string& tip) const {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    return {window, 0, NIF_MESSAGE | NIF_ICON | NIF_TIP, CallbackMessage,
            QIcon(QPixmap::fromImage(image)), tip};
  }

  // Initialised with the fixture, before SetUp and before Record builds a QPixmap, which needs a
  // running GUI application.
  QApplication& application = TestApplication();
  HWND window = 0;
  std::vector<std::tuple<UINT, WPARAM, LPARAM>> received;
};

TEST_F(NotificationAreaTest, AddModifyAndDeleteFollowTheIconsExistence) {
  TNotificationArea& area = NotificationArea();
  EXPECT_FALSE(area.NotifyIcon(NIM_MODIFY, Record("Quorvane")));
  EXPECT_FALSE(area.NotifyIcon(NIM_DELETE, Record("Quorvane")));
  ASSERT_TRUE(area.NotifyIcon(NIM_ADD, Record("Quorvane")));
  EXPECT_FALSE(area.NotifyIcon(NIM_ADD, Record("Quorvane")));
  ASSERT_NE(TrayIconOf(window, 0), nullptr);
  EXPECT_EQ(TrayIconOf(window, 0)->toolTip(), "Quorvane");

  EXPECT_TRUE(area.NotifyIcon(NIM_MODIFY, Record("Quorvane Alarm aus")));
  EXPECT_EQ(TrayIconOf(window, 0)->toolTip(), "Quorvane Alarm aus");
  EXPECT_TRUE(area.NotifyIcon(NIM_DELETE, Record("")));
  EXPECT_EQ(TrayIconOf(window, 0), nullptr);
}

TEST_F(NotificationAreaTest, MouseOnTheIconPostsItsCallbackMessage) {
  ASSERT_TRUE(NotificationArea().NotifyIcon(NIM_ADD, Record("Quorvane")));
  QSystemTrayIcon* icon = TrayIconOf(window, 0);
  emit icon->activated(QSystemTrayIcon::DoubleClick);
  emit icon->activated(QSystemTrayIcon::Context);
  // A middle click has no message assigned, so three signals lead to only two received messages.
  emit icon->activated(QSystemTrayIcon::MiddleClick);
  ProcessMessages();
  using Call = std::tuple<UINT, WPARAM, LPARAM>;
  EXPECT_EQ(received, (std::vector<Call>{{CallbackMessage, 0, WM_LBUTTONDBLCLK},
                                         {CallbackMessage, 0, WM_RBUTTONUP}}));
}

TEST_F(NotificationAreaTest, ATrayThatAppearsOnTheBusTellsTheListeners) {
  QDBusConnection bus = SessionBus();
  ASSERT_TRUE(bus.isConnected());
  // The listener comes first because this call starts the watch, and only registrations after that
  // are reported.
  NotificationArea().AddTaskbarListener(window);
  // A second, named connection plays the tray host as a bus client of its own, apart from the one
  // the area watches with.
  QDBusConnection tray = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "tray-host");
  ASSERT_TRUE(tray.registerService("org.kde.StatusNotifierWatcher"));

  const UINT taskbarCreated = RegisterWindowMessage(TaskbarCreatedMessageName);
  QElapsedTimer waited;
  waited.start();
  // Two steps are needed in each round: Qt's event loop delivers the bus signal, which posts the
  // message, and ProcessMessages then hands it to the window. The wait ends after 5 seconds at the
  // latest.
  while (received.empty() && waited.elapsed() < 5000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ProcessMessages();
  }
  tray.unregisterService("org.kde.StatusNotifierWatcher");
  QDBusConnection::disconnectFromBus("tray-host");
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(std::get<0>(received[0]), taskbarCreated);
}

}  // namespace
}  // namespace qv
