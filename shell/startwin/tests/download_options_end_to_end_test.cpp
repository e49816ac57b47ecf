// The options from the download window on the whole program: what the user sets there reaches
// the running download queue, which fetches logos and banners, without the main window's options
// or a restart.
#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>

#include "download/queue/downloader.h"
#include "download/window/frm_download.h"
#include "options/connection/fra_conn.h"
#include "options/connection/frm_proxy.h"
#include "options/dialog/frm_options.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/message_pump.h"
#include "platform/gui/testing/user_input.h"
#include "shell/genres/frm_tv_art_sel.h"
#include "shell/sequence/tests/start_profile.h"
#include "shell/sequence/window_cells.h"
#include "shell/services/global_services.h"
#include "shell/startwin/download_window_link.h"
#include "shell/startwin/frm_start.h"
#include "ui/buttons/speed_button97.h"

namespace qv {
namespace {

QPoint Middle(const QWidget* Widget) { return Widget->rect().center(); }

// The user's answers: in the options window the LAN, the proxy button and OK; in the proxy
// dialog it opens the proxy switched on and OK.
void ChooseLanAndProxy(QWidget& Modal) {
  if (auto* proxy = dynamic_cast<TfrmProxy*>(&Modal)) {
    UserClick(*proxy->btnUseProxy, Middle(proxy->btnUseProxy));
    UserClick(*proxy->btnOK, Middle(proxy->btnOK));
    return;
  }
  auto* options = dynamic_cast<TfrmOptions*>(&Modal);
  ASSERT_NE(options, nullptr);
  TfraConn& page = *options->fraConn;
  UserClick(*page.btnLoadGetLan, Middle(page.btnLoadGetLan));
  UserClick(*page.btnProxy, Middle(page.btnProxy));
  UserClick(*options->btnOK, Middle(options->btnOK));
}

TEST(DownloadOptionsEndToEndTest, TheDownloadWindowsOptionsReachTheRunningDownloadQueue) {
  TestApplication();
  TStartProfile profile;
  std::filesystem::copy_file(QV_STRUCT_KV_PATH, profile.Program() + "/Struct_KV.so");
  profile.WriteSettings(1, "standard.qvrskin", [](TUser& user) { user.DialUpConnection = true; });
  TQtMessagePump pump;
  TfrmStart start;
  // The main window and the genre window beside it, which takes the keys when it comes up.
  ASSERT_TRUE(ProcessEventsUntil([] {
    return MainWindow && MainWindow->isVisible() && GenreSelectWindow && GenreSelectWindow->isVisible();
  }));
  ASSERT_TRUE(GlobalDownloader);
  ASSERT_TRUE(GlobalDownloader->Paused) << "a dial-up user's queue waits for the line";

  std::int32_t failedRuns = 0;
  TDownloadWindowLink downloads(failedRuns);
  TfrmDownload& window = downloads.Window();
  // A run the user starts himself opens the window ready, waiting for its start button.
  downloads.StartRun(false, false, 0, false);
  ASSERT_TRUE(ProcessEventsUntil([&] { return QApplication::activeWindow() == &window; }));
  EXPECT_EQ(CountModalWindows([&] { UserClick(*window.btnSetup, Middle(window.btnSetup)); }, ChooseLanAndProxy), 2);

  EXPECT_FALSE(GlobalDownloader->Paused);
  EXPECT_TRUE(GlobalDownloader->UseProxy);
}

}  // namespace
}  // namespace qv
