// A program that always stays in the tray, driven as its user drives it: the main window with a
// second view, the detail window and the genre window beside it is minimised, restored from the
// tray, closed into the tray, and the tray menu's download opens the download window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <set>

#include "download/window/frm_download.h"
#include "grid/browser/tv_browser.h"
#include "platform/core/program_messages.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/message_pump.h"
#include "platform/gui/testing/user_input.h"
#include "platform/tray/fake_notification_area.h"
#include "shell/detail/detail_window.h"
#include "shell/genres/frm_tv_art_sel.h"
#include "shell/nextview/next_view_list.h"
#include "shell/sequence/tests/start_profile.h"
#include "shell/sequence/window_cells.h"
#include "shell/startwin/download_window_link.h"
#include "shell/startwin/frm_start.h"
#include "shell/startwin/start_window_links.h"
#include "ui/buttons/speed_button97.h"
#include "ui/skin/skin_frame.h"

namespace qv {
namespace {

class TrayRoadTest : public ::testing::Test {
protected:
  TrayRoadTest() {
    TestApplication();
    std::filesystem::copy_file(QV_STRUCT_KV_PATH, profile.Program() + "/Struct_KV.so");
    profile.WriteSettings(1, "standard.qvrskin", [](TUser& user) { user.StandbyMode = 2; });
  }

  // The windows of the program on screen, the main window apart.
  static std::set<QWidget*> OtherWindowsOnScreen() {
    std::set<QWidget*> shown;
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->isVisible() && window != MainWindow.get() && window->windowType() != Qt::Popup) shown.insert(window);
    return shown;
  }
  static std::set<QWidget*> Beside() {
    return {GenreSelectWindow.get(), NextViewList.front(), DetailWindow.get()};
  }

  // The user's right click on the tray icon and the menu it shows, where the tray puts it.
  QMenu& TrayMenu(HWND startWindow) {
    const std::size_t before = area.poppedUp.size();
    area.Mouse(startWindow, 0, WM_RBUTTONUP);
    EXPECT_TRUE(ProcessEventsUntil([&] { return area.poppedUp.size() > before; }));
    QMenu& menu = *area.poppedUp.back();
    menu.popup(QPoint(600, 400));
    EXPECT_TRUE(ProcessEventsUntil([&] { return menu.isVisible(); }));
    return menu;
  }

  static TfrmDownload* DownloadWindow(TfrmStart& start) {
    TDownloadRunControl* downloads = start.Links()->Downloads.get();
    if (!downloads || !downloads->DownloadWindow) return nullptr;
    return &static_cast<TDownloadWindowLink*>(downloads->DownloadWindow.get())->Window();
  }

  TStartProfile profile;
  TQtMessagePump pump;
  TFakeNotificationArea area;
  ScopedService<TNotificationArea> areaInstalled{area};
};

TEST_F(TrayRoadTest, MinimiseRestoreAndCloseActOnEveryWindowOfTheProgram) {
  TfrmStart start;
  ASSERT_TRUE(ProcessEventsUntil([] {
    return MainWindow && MainWindow->isVisible() && GenreSelectWindow && GenreSelectWindow->isVisible();
  }));
  ASSERT_TRUE(ProcessEventsUntil([] {
    return MainWindow->MainTVD().GetCount() > 0 && MainWindow->Browser->GetNavCellDat() &&
           !MainWindow->Browser->SoftMotionRunning();
  }));
  // A second view from the grid's menu (Shift+F10) and the detail window (Enter).
  ASSERT_TRUE(ShowActive(*MainWindow));
  MainWindow->Browser->setFocus();
  ASSERT_TRUE(UserKey(Qt::Key_F10, Qt::ShiftModifier));
  ASSERT_TRUE(ProcessEventsUntil([] { return OpenPopupMenu() != nullptr; }));
  ASSERT_TRUE(ChooseMenuEntry(*OpenPopupMenu(), QString::fromUtf8("Neue Programmansicht öffnen")));
  ASSERT_TRUE(ProcessEventsUntil([] { return NextViewList.size() == 1 && NextViewList.front()->isVisible(); }));
  ASSERT_TRUE(ShowActive(*MainWindow));
  MainWindow->Browser->setFocus();
  ASSERT_TRUE(UserKey(Qt::Key_Return));
  ASSERT_TRUE(ProcessEventsUntil([] { return DetailWindow && DetailWindow->isVisible(); }));
  const std::set<QWidget*> beside = Beside();
  EXPECT_EQ(OtherWindowsOnScreen().size(), beside.size());

  // The minimise button takes every window off the screen; the tray's double click and its
  // "Öffnen" bring the main window back in its normal state, the others with it.
  const auto minimise = [&] {
    UserClick(*MainWindow->btnwinMinimise, MainWindow->btnwinMinimise->rect().center());
    ASSERT_TRUE(ProcessEventsUntil([] { return MainWindow->isMinimized(); }));
    EXPECT_TRUE(OtherWindowsOnScreen().empty());
  };
  const auto restored = [&] {
    return MainWindow->isVisible() && !MainWindow->isMinimized() && OtherWindowsOnScreen() == beside;
  };
  minimise();
  area.Mouse(start.Handle(), 0, WM_LBUTTONDBLCLK);
  EXPECT_TRUE(ProcessEventsUntil(restored));
  minimise();
  EXPECT_TRUE(ChooseMenuEntry(TrayMenu(start.Handle()), QString::fromUtf8("Öffnen")));
  EXPECT_TRUE(ProcessEventsUntil(restored));

  // The download window as the main window opens it.
  PostMessage(start.Handle(), WM_QV_STARTDOWNLOAD, 0, 0);
  ASSERT_TRUE(ProcessEventsUntil([&] { return DownloadWindow(start) && DownloadWindow(start)->isVisible(); }));
  const QSize fromMainWindow = DownloadWindow(start)->size();
  UserClick(*DownloadWindow(start)->btnClose, DownloadWindow(start)->btnClose->rect().center());
  ASSERT_TRUE(ProcessEventsUntil([&] { return !DownloadWindow(start); }));

  // The close box: the program waits in the tray, none of its windows left on screen.
  UserClick(*MainWindow->btnWinClose, MainWindow->btnWinClose->rect().center());
  ASSERT_TRUE(ProcessEventsUntil([] { return !MainWindow; }));
  EXPECT_FALSE(GenreSelectWindow);
  EXPECT_FALSE(DetailWindow);
  EXPECT_TRUE(NextViewList.empty());
  EXPECT_TRUE(OtherWindowsOnScreen().empty());
  ASSERT_NE(area.Icon(start.Handle()), nullptr);

  // The tray menu's download: the window has its title strip, as from the main window.
  EXPECT_TRUE(ChooseMenuEntry(TrayMenu(start.Handle()), "Programmdaten aktualisieren"));
  ASSERT_TRUE(ProcessEventsUntil([&] { return DownloadWindow(start) && DownloadWindow(start)->isVisible(); }));
  TfrmDownload& download = *DownloadWindow(start);
  EXPECT_EQ(download.size(), fromMainWindow);
  EXPECT_GT(download.skfSSTop->height(), 0);
  EXPECT_FALSE(download.labCap->text().isEmpty());
  EXPECT_TRUE(download.btnWinClose->isVisible());
  EXPECT_GT(download.btnWinClose->width(), 0);
  SaveSnapshot(RenderWidget(download), "download_window_from_the_tray");

  // Closing it, the program goes on waiting in the tray; "Öffnen" brings a new main window up
  // with its genre window as stored.
  UserClick(*download.btnClose, download.btnClose->rect().center());
  ASSERT_TRUE(ProcessEventsUntil([&] { return !DownloadWindow(start); }));
  EXPECT_FALSE(MainWindow);
  EXPECT_TRUE(ChooseMenuEntry(TrayMenu(start.Handle()), QString::fromUtf8("Öffnen")));
  EXPECT_TRUE(ProcessEventsUntil([] {
    return MainWindow && MainWindow->isVisible() && GenreSelectWindow && GenreSelectWindow->isVisible();
  }));
}

}  // namespace
}  // namespace qv
