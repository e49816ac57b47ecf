// The main window's popup menus: which entries show, what the header strip's marking entries
// do, what the window takes over after the options' OK and the media-centre menu's commands.
#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include <set>

#include "download/inventory/brandpack.h"
#include "platform/core/program_messages.h"
#include "platform/gui/shell_open.h"
#include "shell/mainwin/main_menu_rules.h"
#include "shell/mainwin/tests/main_fixture.h"
#include "shell/mediamenu/frm_tellmar_menu.h"
#include "shell/nextview/next_view_list.h"
#include "shell/search/search_window.h"
#include "ui/buttons/speed_button97.h"
#include "ui/channellist/channel_box.h"

namespace qv::test {
namespace {

TEST(BrowserMenuRules, FollowTheRecorderTheMarksTheEditionAndTheBrandPack) {
  struct TCase {
    const char* Name;
    TBrowserMenuInput Input;
    TBrowserMenuState Expected;
  };
  TBrowserMenuInput bare;
  TBrowserMenuInput recorder = bare;
  recorder.RecorderActive = true;
  recorder.Marked = 1;
  TBrowserMenuInput recorded = recorder;
  recorded.CastHasRecording = true;
  recorded.RecorderSwitches = true;
  recorded.Marked = 3;
  TBrowserMenuInput searches = bare;
  searches.FilmDbSearch = searches.WebSearch = searches.GermanFilmDbSearch = true;
  TBrowserMenuInput oneTemplate = bare;
  oneTemplate.WebSearch = true;
  TBrowserMenuInput mediaCentre = searches;
  mediaCentre.ShowTitleSearch = mediaCentre.ShowCopy = mediaCentre.ShowGenres = false;
  mediaCentre.CastHasRecording = true;

  TBrowserMenuState none;
  none.Copy = none.ShowGenres = none.Help = none.Options = true;
  TBrowserMenuState withRecorder = none;
  withRecorder.RecAdd = withRecorder.SignRecordings = true;
  withRecorder.UnsignAll = withRecorder.SignedEnabled = true;
  TBrowserMenuState withRecording = withRecorder;
  withRecording.RecDel = withRecording.SwitchChannel = true;
  TBrowserMenuState allSearches = none;
  allSearches.SearchIMDb = allSearches.SearchGoogle = allSearches.SearchOFDB = true;
  TBrowserMenuState webOnly = none;
  webOnly.SearchGoogle = true;
  TBrowserMenuState media = none;
  media.Copy = media.ShowGenres = false;

  const TCase cases[] = {{"no recorder, none marked, empty templates", bare, none},
                         {"recorder, one marked, no recording", recorder, withRecorder},
                         {"recorder that switches, three marked, a recording", recorded, withRecording},
                         {"every template", searches, allSearches},
                         {"only the web-search template", oneTemplate, webOnly},
                         {"media-centre edition: templates but no title searches", mediaCentre, media}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TBrowserMenuState s = BrowserMenuState(c.Input);
    const TBrowserMenuState& e = c.Expected;
    EXPECT_EQ(s.RecAdd, e.RecAdd);
    EXPECT_EQ(s.RecDel, e.RecDel);
    EXPECT_EQ(s.SwitchChannel, e.SwitchChannel);
    EXPECT_EQ(s.UnsignAll, e.UnsignAll);
    EXPECT_EQ(s.SignedEnabled, e.SignedEnabled);
    EXPECT_EQ(s.SignRecordings, e.SignRecordings);
    EXPECT_EQ(s.Copy, e.Copy);
    EXPECT_EQ(s.SearchIMDb, e.SearchIMDb);
    EXPECT_EQ(s.SearchGoogle, e.SearchGoogle);
    EXPECT_EQ(s.SearchOFDB, e.SearchOFDB);
    EXPECT_EQ(s.ShowGenres, e.ShowGenres);
    EXPECT_EQ(s.Help, e.Help);
    EXPECT_EQ(s.Options, e.Options);
  }
}

class MainMenusTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    brandpack_.WebSearchUrl = "https://search.example/?q={SearchTitle}";
  }
  void TearDown() override {
    FreeAllNextViews();
    FreeSearchWindow();
    MainWindowTest::TearDown();
  }

  TMainServices Services() {
    TMainServices s = MainWindowTest::Services();
    s.Brandpack = &brandpack_;
    return s;
  }

  void Mark(TfrmMain& window, int count) {
    window.Browser->UnsignAll();
    for (int i = 0; i < count; ++i) window.MainTVD().Records[static_cast<std::size_t>(i)]->Marked = true;
  }

  void PopUpGridMenu(TfrmMain& window) {
    window.mnuBrowserPopup(*window.Browser, window.Browser->mapToGlobal(QPoint(80, 80)));
    window.Menus.mnuBrowser->hide();
  }

  TBrandpack brandpack_;
};

TEST_F(MainMenusTest, TheGridMenuShowsItsEntriesByMarksRecorderAndBrandPack) {
  TfrmMain& window = MakeWindow(Services());
  Settle();
  const TMainMenus& m = window.Menus;
  struct TCase {
    int Marked;
    bool UnsignShown;
    const char* UnsignText;
  };
  for (const TCase& c : {TCase{0, false, ""}, TCase{1, true, "Markierung aufheben"},
                         TCase{3, true, "3 Markierungen aufheben"}}) {
    SCOPED_TRACE(c.Marked);
    Mark(window, c.Marked);
    PopUpGridMenu(window);
    EXPECT_EQ(m.popUnSignAll->isVisible(), c.UnsignShown);
    if (c.UnsignShown) {
      EXPECT_EQ(m.popUnSignAll->text().toStdString(), c.UnsignText);
    }
    EXPECT_EQ(m.popSigned->isEnabled(), c.Marked > 0);
  }
  EXPECT_FALSE(m.popRecAdd->isVisible()) << "no recorder";
  EXPECT_FALSE(m.poprecDel->isVisible());
  EXPECT_FALSE(m.popSwitchToChannel2->isVisible());
  EXPECT_FALSE(m.popSSrec->isVisible());
  EXPECT_TRUE(m.popSearchGoogle->isVisible());
  EXPECT_FALSE(m.popSearchIMDb->isVisible()) << "the brand pack has no film-database address";
  EXPECT_FALSE(m.popSearchOFDB->isVisible());
  EXPECT_EQ(m.popShowDetail->text().toStdString(), "Details anzeigen");
  EXPECT_EQ(m.mnuNextView->text().toStdString(), "Neue Programmansicht öffnen");
  EXPECT_FALSE(m.popSetupClock->isVisible()) << "no date and time panel here";
}

TEST_F(MainMenusTest, TheHeaderStripMarksItsChannelOnlyInTheSummary) {
  TfrmMain& window = MakeWindow(Services());
  Settle();
  const TMainMenus& m = window.Menus;
  const QPoint at(60, window.imgTVExplain->height() / 2);
  window.HeaderMouseUp(at.x(), window.imgTVExplain->mapToGlobal(at));
  m.mnuChannels->hide();
  const std::int32_t channel = window.HeaderChannelId();
  ASSERT_NE(channel, 0);
  EXPECT_TRUE(m.popChannel->isVisible());
  EXPECT_FALSE(m.popChannel->isEnabled());
  EXPECT_EQ(m.popChannel->text().toStdString(), channels_.FindChannel(channel, 0)->GetDisplayName());
  const auto markedChannels = [&] {
    std::set<std::int32_t> ids;
    for (const TTVDat* dat : window.MainTVD().Records)
      if (dat->Marked) ids.insert(dat->ChannelId);
    return ids;
  };
  m.popChanMark->trigger();
  EXPECT_GT(window.Browser->GetSignedCount(), 0);
  EXPECT_EQ(markedChannels(), std::set<std::int32_t>{channel});
  m.popChanInvert->trigger();
  EXPECT_EQ(window.Browser->GetSignedCount(), 0);
  m.popChanInvert->trigger();
  m.popChanDemark->trigger();
  EXPECT_EQ(window.Browser->GetSignedCount(), 0);

  window.btnTops->click();
  Settle();
  window.HeaderMouseUp(at.x(), window.imgTVExplain->mapToGlobal(at));
  m.mnuChannels->hide();
  EXPECT_FALSE(m.popChannel->isVisible());
  m.popChanMark->trigger();
  EXPECT_EQ(window.Browser->GetSignedCount(), 0);
}

// A double click in the channel list switches the recorder; the other windows hear of it with
// the channel's KANUM first.
TEST_F(MainMenusTest, TheChannelListsDoubleClickAnnouncesTheSwitch) {
  TfrmMain& window = MakeWindow(Services());
  Settle();
  TChannel* channel = channels_.GetChannel(2);
  window.ChannelBox->SelectChannel(channel, false);
  broadcasts_.clear();
  window.ChannelBox->OnDblClick();
  ASSERT_EQ(broadcasts_.size(), 1u);
  EXPECT_EQ(broadcasts_[0].Name, ChannelSelectMessageName);
  EXPECT_EQ(broadcasts_[0].WParam, static_cast<WPARAM>(channel->Kanum));
  EXPECT_EQ(broadcasts_[0].LParam, -2);
}

TEST_F(MainMenusTest, CommandEntriesReachTheCommandLinkAndTheGenreEntriesTheStartWindow) {
  TfrmMain& window = MakeWindow(Services());
  Settle();
  std::vector<std::uint8_t> commands;
  window.OnCommand = [&](std::uint8_t command) { commands.push_back(command); };
  const TMainMenus& m = window.Menus;
  for (QAction* entry : {m.popPrint, m.popOptions, m.popChannelInfo, m.popSort, m.popSortChannels, m.popChannelInfo2}) {
    entry->setVisible(true);
    entry->setEnabled(true);
    entry->trigger();
  }
  EXPECT_EQ(commands, (std::vector<std::uint8_t>{TfrmMain::cmdPrint, TfrmMain::cmdGridOptions, TfrmMain::cmdChannelInfo,
                                                 TfrmMain::cmdChannelOptions, TfrmMain::cmdChannelOptions,
                                                 TfrmMain::cmdListChannelInfo}));
  window.OnCommand = nullptr;
  m.popPrint->trigger();  // without a link the entry does nothing
  posted_.clear();
  for (QAction* entry : {m.mnuShowGenres, m.mnuShowGenres2}) {
    entry->setVisible(true);
    entry->trigger();
  }
  Settle();
  EXPECT_EQ(PostedCount(WM_QV_STARTCOMMAND, 1), 2);
}

// Shift with F10, F8, F7 and F6 pops up the grid's, the calendar's, the clock's and the channel
// list's menu.
TEST_F(MainMenusTest, ShiftedFunctionKeysPopUpTheMenus) {
  TfrmMain& window = MakeWindow(Services());
  Settle();
  const TMainMenus& m = window.Menus;
  const std::pair<int, QMenu*> keys[] = {{121, m.mnuBrowser}, {119, m.mnuCalendar}, {118, m.mnuClock}, {117, m.mnuChooseleft}};
  for (const auto& [code, menu] : keys) {
    SCOPED_TRACE(code);
    int key = code;
    window.FormKeyDown(key, Qt::ShiftModifier);
    EXPECT_TRUE(PumpUntil([menu] { return menu->isVisible(); }));
    menu->hide();
  }
}

// The download queue's turn comes after the planner and before the banners and the grids.
TEST_F(MainMenusTest, AfterTheOptionsTheWindowTakesTheSettingsInItsOrder) {
  TMainServices services = Services();
  bool gridSettingsAtDownload = true, bannersAtDownload = true;
  std::size_t postedAtDownload = 0;
  services.TakeDownloadSettings = [&] {
    gridSettingsAtDownload = dataSet_.DisplayOption || dataSet_.TimeFormat != "x";
    bannersAtDownload = banners_.PlaceEnabled;
    ProcessMessages();
    postedAtDownload = posted_.size();
  };
  user_.CommzOn = false;
  TfrmMain& window = MakeWindow(services);
  Settle();
  posted_.clear();
  banners_.SetPlaceEnabled(false);
  dataSet_.TimeFormat = "x";
  user_.CommzOn = true;
  user_.DisplayOption = true;
  user_.SoftMotion = true;
  user_.ShowSVnumbers = true;
  user_.KeyboardNavigation = false;
  user_.GenreProfileMode = 1;
  window.TakeNewSettings(false);
  Settle();

  EXPECT_FALSE(gridSettingsAtDownload);
  EXPECT_FALSE(bannersAtDownload);
  ASSERT_GE(postedAtDownload, 1u);
  EXPECT_EQ(posted_[0].Msg, WM_QV_STARTCOMMAND);
  EXPECT_EQ(posted_[0].WParam, 5u);
  EXPECT_EQ(posted_[0].LParam, 1);
  std::vector<LPARAM> waits;
  for (const TPosted& p : posted_)
    if (p.Msg == WM_QV_STARTCOMMAND && p.WParam == 5) waits.push_back(p.LParam);
  EXPECT_EQ(waits, (std::vector<LPARAM>{1, 0})) << "the wait window goes on first and off last";
  EXPECT_TRUE(banners_.PlaceEnabled);
  EXPECT_TRUE(banners_.FullsizeEnabled);
  EXPECT_TRUE(dataSet_.DisplayOption);
  EXPECT_TRUE(dataSet_.SoftMotion());
  EXPECT_EQ(dataSet_.TimeFormat, language_.GetText(114010010));
  EXPECT_EQ(genres_.Mode, 1);
  EXPECT_TRUE(window.Browser->ShowSVnumbers);
  EXPECT_FALSE(window.Browser->Conditions() & bcAllowCellSelect);
}

TEST_F(MainMenusTest, TheMediaCentreMenusCodesReachTheirCommands) {
  TFakeShellOpen shell;
  ScopedService<TShellOpen> useShell(shell);
  banners_.SetFullsizeEnabled(true);
  TfrmMain& window = MakeWindow(Services());
  Settle();
  std::vector<std::uint8_t> commands;
  window.OnCommand = [&](std::uint8_t command) { commands.push_back(command); };
  ASSERT_NE(window.Browser->GetActiveDat(), nullptr);

  window.SetView(vwFullsizePage);
  window.RunTellmarCommand(12);
  EXPECT_EQ(window.ViewIndex(), vwSummary) << "a jump leaves the web page first";
  EXPECT_FALSE(window.FollowToday());

  struct TCase {
    int Code;
    std::vector<std::uint8_t> Commands;
    std::size_t Opened;
  };
  const TCase cases[] = {{30, {TfrmMain::cmdRemarkList}, 0}, {60, {TfrmMain::cmdOptions}, 0}, {50, {}, 1},
                         {51, {}, 1},  {52, {}, 1}, {0, {}, 0}, {99, {}, 0}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Code);
    commands.clear();
    shell.opened.clear();
    window.RunTellmarCommand(c.Code);
    EXPECT_EQ(commands, c.Commands);
    EXPECT_EQ(shell.opened.size(), c.Opened);
  }
  posted_.clear();
  window.RunTellmarCommand(70);
  Settle();
  EXPECT_EQ(PostedCount(WM_QV_STARTDOWNLOAD, 0), 1);
  window.RunTellmarCommand(40);
  EXPECT_TRUE(SearchWindow);
}

// F10 in the media-centre edition: the menu window, its chosen line carried out.
TEST_F(MainMenusTest, F10InTheMediaCentreEditionOpensTheMenuWindow) {
  TMainServices services = Services();
  services.Features.MediaCentre = true;
  TfrmMain& window = MakeWindow(services);
  Settle();
  std::vector<std::uint8_t> commands;
  window.OnCommand = [&](std::uint8_t command) { commands.push_back(command); };
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* menu = dynamic_cast<TfrmTellmarMenu*>(QApplication::activeModalWidget());
    ASSERT_NE(menu, nullptr);
    shown = true;
    SaveSnapshot(RenderWidget(*menu), "main_menu_media_centre");
    for (int key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}) {
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
      QCoreApplication::sendEvent(menu, &press);
    }
  });
  int f10 = 121;
  window.FormKeyDown(f10, Qt::NoModifier);
  EXPECT_TRUE(shown);
  EXPECT_EQ(commands, std::vector<std::uint8_t>{TfrmMain::cmdRemarkList});
}

// The six menus as they pop up, for the pictures.
TEST_F(MainMenusTest, TheSixMenusRender) {
  TfrmMain& window = MakeWindow(Services());
  Settle();
  Mark(window, 3);
  const TMainMenus& m = window.Menus;
  const QPoint at = window.mapToGlobal(QPoint(200, 200));
  window.mnuBrowserPopup(*window.Browser, at);
  const QPoint header(60, window.imgTVExplain->height() / 2);
  const auto shot = [](QMenu* menu, const char* name) {
    ASSERT_TRUE(PumpUntil([menu] { return menu->isVisible(); }));
    SaveSnapshot(RenderWidget(*menu), name);
    EXPECT_GT(menu->actions().size(), 1);
    menu->hide();
  };
  shot(m.mnuBrowser, "main_menu_grid");
  m.mnuSpecial->popup(at);
  shot(m.mnuSpecial, "main_menu_grid_special");
  m.popSigned->popup(at);
  shot(m.popSigned, "main_menu_grid_marked");
  window.HeaderMouseUp(header.x(), at);
  shot(m.mnuChannels, "main_menu_channel");
  window.mnuChooseleftPopup(at);
  shot(m.mnuChooseleft, "main_menu_channel_list");
  window.mnuCalendarPopup(at);
  EXPECT_TRUE(m.popDay->isChecked());
  shot(m.mnuCalendar, "main_menu_calendar");
  window.mnuClockPopup(at);
  shot(m.mnuClock, "main_menu_clock");
  window.mnuHTMLPopup(at);
  shot(m.mnuHTML, "main_menu_web_page");
}

}  // namespace
}  // namespace qv::test
