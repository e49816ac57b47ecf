#include "shell/startwin/frm_start.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <QKeyEvent>
#include <QLabel>

#include "platform/core/program_messages.h"
#include "platform/core/registry.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/message_pump.h"
#include "platform/tray/fake_notification_area.h"
#include "shell/detail/detail_window.h"
#include "shell/genres/frm_tv_art_sel.h"
#include "shell/nextview/next_view_list.h"
#include "shell/sequence/tests/start_profile.h"
#include "shell/sequence/window_cells.h"
#include "shell/services/global_services.h"
#include "shell/startwin/channel_reload.h"
#include "options/chanpage/fra_chan.h"
#include "options/connection/fra_conn.h"
#include "options/datapage/fra_data.h"
#include "options/newchannels/frm_new_channel_user_info.h"
#include "options/dialog/options_window.h"
#include "options/recorderpage/fra_rein.h"
#include "shell/startwin/start_window_links.h"
#include "shell/tray/autorun.h"
#include "recording/tasks/tests/scripted_recorder.h"
#include "ui/window/window_positions.h"
#include "ui/window/window_services.h"
#include "ui/channellist/channel_box.h"
#include "grid/browser/tv_browser.h"
#include "foundation/listings/tvd.h"
#include "ui/controls/custom_shape.h"
#include "ui/skin/gradient.h"
#include "ui/buttons/speed_button97.h"
#include "foundation/listings/genre_clicks.h"
#include "foundation/listings/genres.h"
#include "foundation/support/sys_info.h"

namespace qv {
namespace {

using TLines = std::vector<std::string>;

class FrmStartTest : public ::testing::Test {
protected:
  FrmStartTest() {
    TestApplication();
    // The edition module is read from the program folder.
    std::filesystem::copy_file(QV_STRUCT_KV_PATH, profile.Program() + "/Struct_KV.so");
  }

  bool MainWindowShown() const { return MainWindow && MainWindow->isVisible(); }
  // The main grid holds its data, drawn, at rest at the current time.
  static bool MainGridSettled() {
    const TTVBrowser& grid = *MainWindow->Browser;
    return MainWindow->MainTVD().GetCount() > 0 && !grid.UpdateLock() && grid.GetRenderedTileCount() > 0 &&
           grid.VertScrollBar().Position() > 0 && !grid.SoftMotionRunning();
  }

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
    ASSERT_TRUE(ProcessEventsUntil([this] { return MainWindowShown(); }));
    EXPECT_FALSE(start.isVisible());
    EXPECT_EQ(start.StartState, 0);
    EXPECT_FALSE(start.imgBook->isHidden());
    // The first start's default group comes with the window's first messages, its data after,
    // then the grid moves to the current time.
    ASSERT_TRUE(ProcessEventsUntil([] { return MainWindow->ChannelBox->ChannelCount() > 0 && MainGridSettled(); }));
    SaveSnapshot(RenderWidget(*MainWindow), "main_window_after_start");
    EXPECT_EQ(profile.LogLines("Loading user interface"),
              (TLines{"Loading user interface", "Loading main window", "created main form", "building browsers",
                      "loading available tvdata", "loaded browser presets", "loaded main", "initiated main window"}));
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

// A download that brought new channel files: the reload reads them and the main window shows
// the channels of its group again, on the new channel objects.
TEST_F(FrmStartTest, TheChannelReloadHandsTheNewChannelsToTheMainWindow) {
  profile.WriteSettings();
  TfrmStart start;
  ASSERT_TRUE(ProcessEventsUntil([this] { return MainWindowShown(); }));
  // The first start's default group of the country holds the twelve channels.
  ASSERT_TRUE(ProcessEventsUntil([] { return MainWindow->ChannelBox->ChannelCount() == 12; }));
  listings::TListingsOptions options;
  options.Channels = 14;
  options.FirstDay = TStartProfile::FirstDay;
  listings::CopyStoredListings(profile.DataRoot(), options);

  // The new-channel window lists the two new channels while the heartbeat ticks it.
  std::string listed;
  QTimer::singleShot(0, [&] {
    auto* window = dynamic_cast<TfrmNewChannelUserInfo*>(QApplication::activeModalWidget());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window, NewChannelInfoWindow.get());
    listed = window->mmo->toPlainText().toStdString();
    window->btnOK->click();
  });
  ReloadProgramChannelData();
  EXPECT_NE(listed.find(" KiKA"), std::string::npos) << listed;
  EXPECT_NE(listed.find(" ONE"), std::string::npos) << listed;
  EXPECT_FALSE(NewChannelInfoWindow);
  EXPECT_TRUE(std::filesystem::exists(GlobalPaths.PublicDataRoot + "/kanum.txt"));
  EXPECT_EQ(GlobalChannelSetup->GetChannelCount(), 14);
  const TIntObjList* group = GlobalChannelSetup->GetCurrentGroup();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetCount(), 12);
  EXPECT_EQ(MainWindow->ChannelBox->ChannelCount(), 12);
  ASSERT_TRUE(ProcessEventsUntil(MainGridSettled));
  SaveSnapshot(RenderWidget(*MainWindow), "main_window_after_channel_reload");
}

// The detail window and the second views hold copies of broadcasts: the channel reload frees
// them, and the shutdown frees what was opened again.
TEST_F(FrmStartTest, TheChannelReloadAndTheShutdownFreeTheDetailWindowAndTheSecondViews) {
  profile.WriteSettings();
  const auto openBoth = [] {
    ASSERT_TRUE(ProcessEventsUntil([] { return MainWindow->MainTVD().GetCount() > 0 && MainGridSettled(); }));
    MainWindow->OpenDetail(MainWindow->MainTVD().Records.front());
    CreateNextView(ViewServicesFromGlobals()).ShowRange(&MainWindow->MainTVD(), 0, 1e6);
    ASSERT_TRUE(DetailWindow);
    ASSERT_EQ(NextViewList.size(), 1u);
  };
  {
    TfrmStart start;
    ASSERT_TRUE(ProcessEventsUntil([this] { return MainWindowShown(); }));
    openBoth();
    ReloadProgramChannelData();
    EXPECT_FALSE(DetailWindow);
    EXPECT_TRUE(NextViewList.empty());
    openBoth();
  }
  EXPECT_FALSE(DetailWindow);
  EXPECT_TRUE(NextViewList.empty());
}

// A double-click on the channel picture of the header strip opens the channel information
// window on that channel; the window goes with the main window.
TEST_F(FrmStartTest, TheHeaderStripsDoubleClickShowsTheChannelInformation) {
  profile.WriteSettings();
  {
    TfrmStart start;
    ASSERT_TRUE(ProcessEventsUntil([this] { return MainWindowShown(); }));
    ASSERT_TRUE(ProcessEventsUntil([] { return MainWindow->ChannelBox->ChannelCount() > 0 && MainGridSettled(); }));
    MainWindow->HeaderMouseDown(MainWindow->Browser->width() / 2);
    ASSERT_NE(MainWindow->HeaderChannelId(), 0);
    MainWindow->HeaderDblClick();
    ASSERT_TRUE(ChannelInfoWindow);
    EXPECT_EQ(ChannelInfoWindow->ChannelId, MainWindow->HeaderChannelId());
    EXPECT_TRUE(ChannelInfoWindow->isVisible());
  }
  EXPECT_FALSE(ChannelInfoWindow);
}

// The main window's marks list button opens the marks list window on the favourites page, with
// the main window's data base; the window goes with the main window.
TEST_F(FrmStartTest, TheMarksListButtonShowsTheMarksListWindow) {
  profile.WriteSettings();
  {
    TfrmStart start;
    ASSERT_TRUE(ProcessEventsUntil([this] { return MainWindowShown(); }));
    MainWindow->btnRemindList->click();
    ASSERT_TRUE(RemarkListWindow);
    EXPECT_TRUE(RemarkListWindow->isVisible());
    EXPECT_EQ(RemarkListWindow->Page(), TfrmRemarkList::pgFavorites);
    EXPECT_EQ(RemarkListWindow->Data, &MainWindow->MainTVD());
    EXPECT_EQ(RemarkListWindow->parentWidget(), MainWindow.get());
    SaveSnapshot(RenderWidget(*RemarkListWindow), "remark_list_from_main_window");
  }
  EXPECT_FALSE(RemarkListWindow);
}

// The links between the parts that the start window carries: each message, as its sender
// sends it, and what it changes.
TEST_F(FrmStartTest, EachMessageOfTheOtherPartsReachesItsService) {
  profile.WriteSettings();
  TfrmStart start;
  ASSERT_TRUE(ProcessEventsUntil([this] { return MainWindowShown(); }));
  ASSERT_TRUE(ProcessEventsUntil([] { return MainWindow->ChannelBox->ChannelCount() == 12; }));
  // Filled by the start from the settings and the edition.
  EXPECT_EQ(WindowServices().MainWindow, MainWindow.get());
  EXPECT_TRUE(WindowServices().Features.KeepWindowPos);
  EXPECT_TRUE(WindowServices().HookButtons);
  EXPECT_TRUE(GlobalGenres->OnDefaults);
  // The genre-window state in the saved user file (-1 before the first save of this run).
  const auto savedGenreState = [this] {
    TUser user;
    user.FileName = profile.UserFolder() + "/config.dat";
    return user.Load() && user.StartCount == 1 ? int{user.ArtSelOption75} : -1;
  };
  // The start command that follows the main window has stored the genre window's state (open by
  // default).
  ASSERT_TRUE(ProcessEventsUntil([&] { return savedGenreState() == 1; }));

  TChannel* second = GlobalChannelSetup->GetChannel(1);
  TChannel* third = GlobalChannelSetup->GetChannel(2);
  struct TLink {
    const char* Name;
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
    std::function<void()> Before;
    std::function<bool()> Effect;
  };
  const TLink links[] = {
      {"a recorder's channel by id", WM_QV_RECCHANNELBYID, static_cast<WPARAM>(second->ID), 3, {},
       [&] { return MainWindow->ChannelBox->CurrentChannel() == second; }},
      {"a recorder's channel by KANUM", WM_QV_RECCHANNELBYPOS, static_cast<WPARAM>(third->Kanum), 3, {},
       [&] { return MainWindow->ChannelBox->CurrentChannel() == third; }},
      {"the genre window's state, saved", WM_QV_STARTCOMMAND, scGenreWindow, gwrClose, {},
       [&] { return savedGenreState() == 0; }},
      {"the channel set-up handed to the recorders", WM_QV_CHANNELSETUP, 1, 0, [&] { second->Kanum = 7654321; },
       [&] { return GlobalRecorders->KanumOfChannel(second->ID) == 7654321; }},
  };
  for (const TLink& link : links) {
    if (link.Before) link.Before();
    SendMessage(start.Handle(), link.Msg, link.WParam, link.LParam);
    EXPECT_TRUE(ProcessEventsUntil(link.Effect)) << link.Name;
  }

  // An outside recorder program's copied data gets the answer of the recorder that took it.
  auto* box = static_cast<test::TScriptedRecorder*>(
      GlobalRecorders->WireRecorder(std::make_unique<test::TScriptedRecorder>(100, "Box")));
  box->MessageResult = 1;
  GlobalRecorders->ActivateRecorder(100);
  TCopyData data;
  data.dwData = 6;
  EXPECT_EQ(SendMessage(start.Handle(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), 1);
}

// The genre window opens with the main window (its stored state is open), ties the main grid
// to its own genre table, and the main window's switch closes and opens it again.
TEST_F(FrmStartTest, TheGenreWindowFollowsItsSwitchAndFiltersTheMainGrid) {
  profile.WriteSettings();
  TfrmStart start;
  ASSERT_TRUE(ProcessEventsUntil([this] { return MainWindowShown(); }));
  ASSERT_TRUE(ProcessEventsUntil([] { return GenreSelectWindow && GenreSelectWindow->isVisible(); }));
  ASSERT_TRUE(ProcessEventsUntil(MainGridSettled));
  EXPECT_TRUE(MainWindow->btnGenreListOnOff->Down());
  EXPECT_EQ(GenreFilter, &GenreSelectWindow->Filter());
  const std::vector<HWND>& listeners = GenreFilter->Listeners();
  EXPECT_NE(std::find(listeners.begin(), listeners.end(), MainWindow->Browser->Handle()), listeners.end());

  // Films only: the grid fades the rest and tells the window its counts.
  GenreSelectWindow->btnNone->click();
  ClickGenre(GenreSelectWindow->Filter(), 0);
  ASSERT_TRUE(ProcessEventsUntil([] {
    return GenreSelectWindow->MatchCount() > 0 && GenreSelectWindow->MatchCount() < GenreSelectWindow->ShownCount();
  }));
  EXPECT_EQ(GenreSelectWindow->MatchCount(), MainWindow->Browser->GenreMatchCount());
  GenreSelectWindow->btnAll->click();
  ASSERT_TRUE(ProcessEventsUntil([] { return GenreSelectWindow->MatchCount() == GenreSelectWindow->ShownCount(); }));
  SaveSnapshot(RenderWidget(*GenreSelectWindow), "genres_beside_the_main_window");

  MainWindow->btnGenreListOnOff->click();
  ASSERT_TRUE(ProcessEventsUntil([] { return !GenreSelectWindow; }));
  EXPECT_FALSE(GenreFilter);
  EXPECT_FALSE(MainWindow->btnGenreListOnOff->Down());
  EXPECT_TRUE(MainWindow->Browser->OnGenreMatch) << "the grid asks the program's genres again";
  MainWindow->btnGenreListOnOff->click();
  ASSERT_TRUE(ProcessEventsUntil([] { return GenreSelectWindow && GenreSelectWindow->isVisible(); }));
  EXPECT_TRUE(MainWindow->btnGenreListOnOff->Down());
}

// Each window keeps its own place: the genre window's place, saved as it closes, is not the one
// the main window finds at the next start.
TEST_F(FrmStartTest, TheMainWindowAndTheGenreWindowKeepPlacesOfTheirOwn) {
  profile.WriteSettings();
  const QRect genrePlace(60, 40, 240, 400);
  QRect mainPlace;
  {
    TfrmStart start;
    ASSERT_TRUE(ProcessEventsUntil([this] { return MainWindowShown(); }));
    ASSERT_TRUE(ProcessEventsUntil([] { return GenreSelectWindow && GenreSelectWindow->isVisible(); }));
    GenreSelectWindow->SetBounds(genrePlace.x(), genrePlace.y(), genrePlace.width(), genrePlace.height());
    MainWindow->btnGenreListOnOff->click();
    ASSERT_TRUE(ProcessEventsUntil([] { return !GenreSelectWindow; }));
    MainWindow->btnGenreListOnOff->click();
    ASSERT_TRUE(ProcessEventsUntil([] { return GenreSelectWindow && GenreSelectWindow->isVisible(); }));
    EXPECT_EQ(GenreSelectWindow->geometry(), genrePlace);
    mainPlace = MainWindow->geometry();
    ASSERT_NE(mainPlace, genrePlace);
  }
  const std::string file = profile.UserFolder() + "/" + WindowSettingsFileName;
  const auto place = [&file](const char* form) {
    const std::optional<TStoredPos> stored = LoadStoredPos(file, GlobalVersionInfo, form);
    return stored ? QRect(stored->Left, stored->Top, stored->Width, stored->Height) : QRect();
  };
  EXPECT_EQ(place("frmMain"), mainPlace);
  EXPECT_EQ(place("frmTVartSel"), genrePlace);
}

// The main window's options button opens the options window on the program's services; what
// the user sets there reaches the user file and the download queue.
TEST_F(FrmStartTest, TheMainWindowsOptionsButtonAppliesToTheProgram) {
  profile.WriteSettings();
  TfrmStart start;
  ASSERT_TRUE(ProcessEventsUntil([this] { return MainWindowShown(); }));
  GlobalSettings->DialUpConnection = true;
  GlobalSettings->ProxyEnabled = false;
  // The channel groups come a moment after the main window.
  ASSERT_TRUE(ProcessEventsUntil([] { return !GlobalChannelSetup->GetGroups().empty(); }));
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* window = dynamic_cast<TfrmOptions*>(QApplication::activeModalWidget());
    ASSERT_NE(window, nullptr);
    shown = OptionsWindow == window && window->parentWidget() == MainWindow.get();
    EXPECT_EQ(window->fraData->ediDataPath->text().toStdString(), GlobalPaths.PublicDataRoot);
    // The channels and recorder pages show the program's channel set-up and recorders.
    EXPECT_EQ(window->fraChan->labS->text().toStdString(),
              std::to_string(GlobalChannelSetup->GetGroupedChannels().GetCount()) + " von " +
                  std::to_string(GlobalChannelSetup->GetChannelCount()) + " Sendern sind in Ihren Sendergruppen.");
    EXPECT_FALSE(window->fraReIn->labError->text().isEmpty());
    window->fraConn->btnLoadGetLan->click();
    window->fraConn->Proxy.UseProxy = true;
    window->fraConn->Proxy.Host = "proxy.example";
    window->btnOK->click();
  });
  MainWindow->btnOptions->click();
  EXPECT_TRUE(shown);
  EXPECT_FALSE(OptionsWindow);
  EXPECT_TRUE(GlobalDownloader->UseProxy);
  EXPECT_EQ(GlobalDownloader->ProxyHost, "proxy.example");
  TUser reread;
  reread.SecretKeyFileName = GlobalSettings->SecretKeyFileName;
  ASSERT_TRUE(reread.LoadFromFile(GlobalSettings->FileName));
  EXPECT_FALSE(reread.DialUpConnection);
  EXPECT_TRUE(reread.ProxyEnabled);
}

// Closing to the tray or ending: the autorun entry follows the tray mode as the program ends.
TEST_F(FrmStartTest, TheAutorunEntryIsWrittenAsTheProgramEnds) {
  profile.WriteSettings();
  {
    TfrmStart start;
    ASSERT_TRUE(ProcessEventsUntil([this] { return MainWindowShown(); }));
    GlobalSettings->StandbyMode = 2;
  }
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(AutorunKey));
  EXPECT_TRUE(registry.ValueExists("Quorvane"));
  EXPECT_NE(registry.ReadString("Quorvane").find(" -d"), std::string::npos);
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
  ASSERT_TRUE(ProcessEventsUntil([this] { return MainWindowShown(); }));
  StartInTray = false;
  EXPECT_FALSE(mainWindowDuringWelcome);
  EXPECT_EQ(profile.LogLines("Loading user interface").size(), 8u);
}

// "-d": the start ends in the tray with the icon shown and the heartbeat giving the marks store
// its ticks; a double click on the icon brings the main window up, the shutdown removes the icon.
TEST_F(FrmStartTest, ATrayStartShowsTheIconAndTicksTheMarksStoreThroughTheHeartbeat) {
  profile.WriteSettings();
  TFakeNotificationArea area;
  ScopedService<TNotificationArea> areaInstalled{area};
  StartInTray = true;
  HWND handle = 0;
  {
    TfrmStart start;
    handle = start.Handle();
    ASSERT_TRUE(ProcessEventsUntil([&] { return start.Links()->Heartbeat && start.Links()->Heartbeat->Enabled(); }));
    StartInTray = false;
    EXPECT_FALSE(start.isVisible());
    EXPECT_FALSE(MainWindow);
    ASSERT_NE(area.Icon(handle), nullptr);
    EXPECT_EQ(area.Icon(handle)->CallbackMessage, WM_QV_TRAYICON);
    EXPECT_NE(start.Links()->Tray()->TrayIconState(), 0);
    EXPECT_FALSE(profile.LogLines("heartbeat running").empty());

    WPARAM favouritesChanged = 0;
    const HWND listener = AllocateHWnd([&](UINT msg, WPARAM wParam, LPARAM) -> LRESULT {
      if (msg == WM_QV_FAVORITESCHANGED) favouritesChanged = wParam;
      return 0;
    });
    ASSERT_TRUE(GlobalRemarks);
    GlobalRemarks->RegisterWindow(listener);
    GlobalRemarks->MarkChanged(1, 0);
    EXPECT_TRUE(ProcessEventsUntil([&] { return favouritesChanged != 0; }));
    EXPECT_EQ(favouritesChanged, 2u);
    GlobalRemarks->UnregisterWindow(listener);
    DeallocateHWnd(listener);

    area.Mouse(handle, 0, WM_LBUTTONDBLCLK);
    EXPECT_TRUE(ProcessEventsUntil([this] { return MainWindowShown(); }));
  }
  EXPECT_EQ(area.Icon(handle), nullptr);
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
  ASSERT_TRUE(ProcessEventsUntil([this] { return MainWindowShown(); }));
  EXPECT_FALSE(start.isVisible());
}

// A test window whose paint and key handlers always fail.
class TBrokenWindow : public QWidget {
public:
  int Calls = 0;

protected:
  void paintEvent(QPaintEvent*) override { Fail("paint"); }
  void keyPressEvent(QKeyEvent*) override { Fail("key"); }

private:
  void Fail(const std::string& what) {
    ++Calls;
    throw std::runtime_error(what + " handler failed");
  }
};

TEST_F(FrmStartTest, WhatEscapesAWindowsHandlerIsLoggedAndTheWindowGoesOn) {
  profile.WriteSettings();
  TfrmStart start;
  TBrokenWindow window;
  window.resize(30, 20);
  for (int i = 0; i < 2; ++i) {
    RenderWidget(window);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    QCoreApplication::sendEvent(&window, &press);
  }
  EXPECT_EQ(window.Calls, 4);
  TLines errors;
  for (const std::string& line : profile.LogLines())
    if (line.find("application error on ") != std::string::npos) errors.push_back(line);
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_EQ(errors[0].rfind("error: application error on ", 0), 0u) << errors[0];
  EXPECT_TRUE(errors[0].ends_with(" paint handler failed")) << errors[0];
  EXPECT_TRUE(errors[1].ends_with(" key handler failed")) << errors[1];
  ASSERT_TRUE(ProcessEventsUntil([this] { return MainWindowShown(); }));
}

}  // namespace
}  // namespace qv
