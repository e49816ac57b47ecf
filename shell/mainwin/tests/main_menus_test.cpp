// The main window's popup menus: which entries show, what the header strip's marking entries
// do, what the window takes over after the options' OK and the media-centre menu's commands.
#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QTimer>

#include <fstream>
#include <optional>

#include <set>

#include "download/inventory/brandpack.h"
#include "download/weblinks/extensions.h"
#include "platform/core/program_messages.h"
#include "platform/gui/shell_open.h"
#include "platform/gui/testing/user_input.h"
#include "shell/detail/tests/grid_points.h"
#include "shell/banners/html_view.h"
#include "shell/mainwin/main_menu_rules.h"
#include "shell/mainwin/tests/main_fixture.h"
#include "shell/mediamenu/frm_tellmar_menu.h"
#include "shell/nextview/next_view_list.h"
#include "shell/search/search_window.h"
#include "ui/buttons/speed_button97.h"
#include "ui/calendar/scroll_calendar.h"
#include "ui/channellist/channel_box.h"
#include "ui/controls/lcd_screen.h"

namespace qv::test {
namespace {

// The inputs and the expected states are built as copies of earlier ones with a few fields
// changed, so a row differs from its base just in what it is about.
TEST(BrowserMenuRules, FollowTheRecorderTheMarksTheEditionAndTheBrandPack) {
  struct TCase {
    const char* Name;
    TBrowserMenuInput Input;
    TBrowserMenuState Expected;
  };
  // The defaults carry weight here: no recorder, no marks and no search templates, while copying
  // and the genres are offered.
  TBrowserMenuInput bare;
  TBrowserMenuInput recorder = bare;
  recorder.RecorderActive = true;
  recorder.Marked = 1;
  // Copied from recorder, so RecorderActive stays on; the mark count rises from one to three.
  TBrowserMenuInput recorded = recorder;
  recorded.CastHasRecording = true;
  recorded.RecorderSwitches = true;
  recorded.Marked = 3;
  TBrowserMenuInput searches = bare;
  searches.FilmDbSearch = searches.WebSearch = searches.GermanFilmDbSearch = true;
  TBrowserMenuInput oneTemplate = bare;
  oneTemplate.WebSearch = true;
  TBrowserMenuInput mediaCentre = searches;
  // The three templates copied from searches stay filled. Clearing ShowTitleSearch alone has to
  // hide all three searches.
  mediaCentre.ShowTitleSearch = mediaCentre.ShowCopy = mediaCentre.ShowGenres = false;
  // A recording without an active recorder must not offer the deletion, so RecDel stays off in the
  // expected state.
  mediaCentre.CastHasRecording = true;

  TBrowserMenuState none;
  none.Copy = none.ShowGenres = none.Help = none.Options = true;
  TBrowserMenuState withRecorder = none;
  withRecorder.RecAdd = withRecorder.SignRecordings = true;
  // A single mark is enough for both entries; the row with three marks expects the same two
  // values.
  withRecorder.UnsignAll = withRecorder.SignedEnabled = true;
  TBrowserMenuState withRecording = withRecorder;
  // RecAdd stays on from withRecorder: a broadcast that already has a recording offers adding and
  // deleting side by side.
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
    // Compared field by field, so that a failure names the entry. A new field of TBrowserMenuState
    // needs its own line here or it goes unchecked.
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
    // Just the web search gets an address. The grid menu test relies on the film-database searches
    // having none and staying hidden.
    brandpack_.WebSearchUrl = "https://search.example/?q={SearchTitle}";
  }
  void TearDown() override {
    // The second views and the search window are freed before the base class destroys the cache
    // and the other services they may work on.
    FreeAllNextViews();
    FreeSearchWindow();
    MainWindowTest::TearDown();
  }

  // Hides the base function, which is not virtual. The base's MakeWindow() without arguments would
  // still use services without the brand pack, so the tests here pass Services() themselves.
  TMainServices Services() {
    TMainServices s = MainWindowTest::Services();
    s.Brandpack = &brandpack_;
    return s;
  }

  void Mark(TfrmMain& window, int count) {
    // Old marks go first, so the total is exactly count. The marks are set straight on the first
    // records, and the window must have loaded at least that many.
    window.Browser->UnsignAll();
    for (int i = 0; i < count; ++i) window.MainTVD().Records[static_cast<std::size_t>(i)]->Marked = true;
  }

  // The menu the user's right-click at the point of the window opens, or null.
  static QMenu* RightClickMenu(TfrmMain& window, QPoint at) {
    // The click names no menu; whichever popup it leaves open is returned, and the callers compare
    // it with the one they expect.
    UserRightClick(window, at);
    return OpenPopupMenu();
  }
  static QPoint OnTheGrid(TfrmMain& window) {
    // A grid without a broadcast is reported as a failure, and the point falls back to (0, 0),
    // because a function with a result cannot use ASSERT.
    const std::optional<QPoint> at = BroadcastPoint(window, *window.Browser);
    EXPECT_TRUE(at) << "the grid shows no broadcast";
    return at.value_or(QPoint());
  }
  // A point on the header strip over the grid's second column.
  static QPoint OnTheHeader(TfrmMain& window) {
    return window.imgTVExplain->mapTo(&window, QPoint(60, window.imgTVExplain->height() / 2));
  }
  static QPoint OnChannelRow(TfrmMain& window, int row) {
    const TChannelBox& list = *window.ChannelBox;
    // Half a row height below the row's top is its middle: a row at 40 that is 20 high is hit at
    // 50. The viewport's coordinates are then mapped to the window's.
    return list.viewport()->mapTo(&window, QPoint(20, list.RowTop(row) + list.DefaultNodeHeight() / 2));
  }

  void PopUpGridMenu(TfrmMain& window) {
    // The menu's opening brings its entries up to date. They keep that state after the close, so
    // the caller reads the actions once the menu is gone.
    QMenu* menu = RightClickMenu(window, OnTheGrid(window));
    ASSERT_EQ(menu, window.Menus.mnuBrowser);
    menu->close();
  }

  TBrandpack brandpack_;
  TExtensions links_;  // outlives the window, which the tear-down frees first
};

TEST_F(MainMenusTest, TheGridMenuShowsItsEntriesByMarksRecorderAndBrandPack) {
  TfrmMain& window = MakeWindow(Services());
  Settle();
  ASSERT_TRUE(ShowActive(window));
  const TMainMenus& m = window.Menus;
  struct TCase {
    int Marked;
    bool UnsignShown;
    const char* UnsignText;
  };
  // The text carries a number for three marks but not for one. Without marks the entry is hidden
  // and its text is not compared.
  for (const TCase& c : {TCase{0, false, ""}, TCase{1, true, "Markierung aufheben"},
                         TCase{3, true, "3 Markierungen aufheben"}}) {
    SCOPED_TRACE(c.Marked);
    Mark(window, c.Marked);
    PopUpGridMenu(window);
    EXPECT_EQ(m.popUnSignAll->isVisible(), c.UnsignShown);
    if (c.UnsignShown) {
      EXPECT_EQ(m.popUnSignAll->text().toStdString(), c.UnsignText);
    }
    // The submenu for marked broadcasts is greyed out rather than hidden when there are none.
    EXPECT_EQ(m.popSigned->isEnabled(), c.Marked > 0);
  }
  EXPECT_FALSE(m.popRecAdd->isVisible()) << "no recorder";
  EXPECT_FALSE(m.poprecDel->isVisible());
  EXPECT_FALSE(m.popSwitchToChannel2->isVisible());
  EXPECT_FALSE(m.popSSrec->isVisible());
  // This one has its address from the fixture's brand pack, unlike the two film-database searches
  // below.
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
  ASSERT_TRUE(ShowActive(window));
  std::vector<std::uint8_t> commands;
  window.OnCommand = [&](std::uint8_t command) { commands.push_back(command); };
  // The header menu's entry, chosen by the user's right-click on the header strip.
  const auto choose = [&](const QString& entry) {
    QMenu* menu = RightClickMenu(window, OnTheHeader(window));
    // Another menu, or none at all, counts as a failed choice, which the caller's ASSERT_TRUE
    // reports.
    if (menu != m.mnuChannels) return false;
    const bool chosen = ChooseMenuEntry(*menu, entry);
    // An entry that was not found leaves the menu open, and it would then be in the way of the
    // next right-click.
    menu->close();
    return chosen;
  };
  QMenu* menu = RightClickMenu(window, OnTheHeader(window));
  ASSERT_EQ(menu, m.mnuChannels);
  const std::int32_t channel = window.HeaderChannelId();
  // The right-click has set this id; 0 stands for no channel, as the part outside the summary
  // shows.
  ASSERT_NE(channel, 0);
  const QString name = QString::fromStdString(channels_.FindChannel(channel, 0)->GetDisplayName());
  EXPECT_EQ(MenuEntries(*menu), (std::vector<QString>{name, "Alle Sendungen des Senders markieren",
                                                      "Markierungen des Senders aufheben",
                                                      "Markierungen des Senders umkehren", "Senderinformationen",
                                                      "Sender sortieren und einrichten"}));
  // The channel's name is a heading: visible in the list but not to be chosen.
  EXPECT_FALSE(m.popChannel->isEnabled());
  menu->close();
  // Collects the channels that have a marked record. A set with one id means that no other channel
  // was touched, which a mere count could not tell.
  const auto markedChannels = [&] {
    std::set<std::int32_t> ids;
    for (const TTVDat* dat : window.MainTVD().Records)
      if (dat->Marked) ids.insert(dat->ChannelId);
    return ids;
  };
  ASSERT_TRUE(choose("Alle Sendungen des Senders markieren"));
  EXPECT_GT(window.Browser->GetSignedCount(), 0);
  EXPECT_EQ(markedChannels(), std::set<std::int32_t>{channel});
  // Everything of the channel is marked at this point, so inverting leaves nothing.
  ASSERT_TRUE(choose("Markierungen des Senders umkehren"));
  EXPECT_EQ(window.Browser->GetSignedCount(), 0);
  // Inverting again brings the marks back, which gives the clearing entry on the next line
  // something to remove.
  ASSERT_TRUE(choose("Markierungen des Senders umkehren"));
  ASSERT_TRUE(choose("Markierungen des Senders aufheben"));
  EXPECT_EQ(window.Browser->GetSignedCount(), 0);
  ASSERT_TRUE(choose("Senderinformationen"));
  // The marking entries chosen before left no trace here: they act on the grid and send no
  // command.
  EXPECT_EQ(commands, std::vector<std::uint8_t>{TfrmMain::cmdChannelInfo});

  // Outside the summary the strip names no channel: nothing to mark, no channel to inform on.
  window.btnTops->click();
  Settle();
  menu = RightClickMenu(window, OnTheHeader(window));
  ASSERT_EQ(menu, m.mnuChannels);
  EXPECT_EQ(window.HeaderChannelId(), 0);
  EXPECT_FALSE(m.popChannel->isVisible());
  EXPECT_FALSE(ChooseMenuEntry(*menu, "Senderinformationen"));
  menu->close();
  // The marking entry can still be chosen outside the summary, but with no channel behind the
  // strip it marks nothing.
  ASSERT_TRUE(choose("Alle Sendungen des Senders markieren"));
  EXPECT_EQ(window.Browser->GetSignedCount(), 0);
  // The one command is still the request for channel information from the summary above.
  EXPECT_EQ(commands.size(), 1u);
}

// The channel's web links close the header menu: each with its picture, a caption's "&" as
// written and a long caption cut, so the menu stays narrow; a chosen link opens in the browser.
TEST_F(MainMenusTest, TheHeaderMenuShowsTheChannelsWebLinksWithTheirPictures) {
  const std::string longTitle(1000, 'w');
  std::ofstream xml(folder_.path().toStdString() + "/Extensions.xml");
  xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><extensions><channels>";
  // Every channel gets the same two links, so the result does not depend on which one lies under
  // the click.
  for (int i = 0; i < channels_.GetChannelCount(); ++i) {
    const std::string element = TExtensions::ChannelElementName(channels_.GetChannel(i)->Kanum);
    // The "&" stands unescaped, which strict XML does not allow; Load has to accept it, and the
    // caption must show it unchanged.
    xml << "<" << element << "><join type=\"url\" display=\"Tom & Jerry\" icon=\"tv\">http://tv.example/tom</join>"
        << "<join type=\"url\" display=\"" << longTitle << "\" icon=\"zattoo\">http://web.example/live</join></"
        << element << ">";
  }
  xml << "</channels></extensions>";
  // Closing flushes the stream, so the file is complete before Load reads it.
  xml.close();
  TExtensions& links = links_;
  links.FileName = folder_.path().toStdString() + "/Extensions.xml";
  ASSERT_TRUE(links.Load());
  TMainServices services = Services();
  services.ChannelLinks = &links;
  TfrmMain& window = MakeWindow(services);
  Settle();
  ASSERT_TRUE(ShowActive(window));
  QMenu* menu = RightClickMenu(window, OnTheHeader(window));
  ASSERT_EQ(menu, window.Menus.mnuChannels);
  const std::vector<QString> entries = MenuEntries(*menu);
  // With fewer than two entries, end() - 2 below would point in front of the list.
  ASSERT_GE(entries.size(), 2u);
  // 57 characters and three dots make 60, out of a title of 1000.
  const QString cut = QString::fromStdString(longTitle.substr(0, 57)) + "...";
  EXPECT_EQ(std::vector<QString>(entries.end() - 2, entries.end()), (std::vector<QString>{"Tom & Jerry", cut}));
  const QImage picture = RenderWidget(*menu);
  SaveSnapshot(picture, "main_menu_channel_links");
  EXPECT_LT(picture.width(), 700) << "the long caption stretches the menu";
  // The pictures in front of the two links: the set's blue screen, the web programme's green.
  const auto shows = [&](QAction* entry, const std::function<bool(QColor)>& colour) {
    // The search covers the leftmost 30 pixels of the entry, where its picture stands. bottom() of
    // a QRect is still inside it, hence the <= in the loop.
    const QRect place = menu->actionGeometry(entry);
    for (int y = place.top(); y <= place.bottom(); ++y)
      for (int x = place.left(); x < place.left() + 30; ++x)
        if (colour(picture.pixelColor(x, y))) return true;
    return false;
  };
  const QList<QAction*> actions = menu->actions();
  // Grey and black text has equal parts of red and blue and fails the test. A pixel with red 40
  // and blue 160 passes, because 160 is above 40 + 80.
  EXPECT_TRUE(shows(actions[actions.size() - 2], [](QColor c) { return c.blue() > c.red() + 80; }));
  EXPECT_TRUE(shows(actions.back(), [](QColor c) { return c.green() > c.red() + 60 && c.green() > c.blue(); }));
  TFakeShellOpen shell;
  // Takes the place of the real opener until the test ends, so no browser starts and the address
  // can be read back.
  ScopedService<TShellOpen> useShell(shell);
  ASSERT_TRUE(ChooseMenuEntry(*menu, "Tom & Jerry"));
  EXPECT_EQ(shell.opened, std::vector<std::string>{"http://tv.example/tom"});
}

// A double click in the channel list switches the recorder; the other windows hear of it with
// the channel's KANUM first. The double click's first click has chosen the channel already.
TEST_F(MainMenusTest, TheChannelListsDoubleClickAnnouncesTheSwitch) {
  TfrmMain& window = MakeWindow(Services());
  Settle();
  ASSERT_TRUE(ShowActive(window));
  // Guards the access to row 2, the third row, just below.
  ASSERT_GT(window.ChannelBox->RowCount(), 2);
  TChannel* channel = window.ChannelBox->Row(2).Channel;
  // Showing the window may have sent broadcasts too; the count of two is meant for the double
  // click alone.
  broadcasts_.clear();
  UserDoubleClick(window, OnChannelRow(window, 2));
  ASSERT_EQ(broadcasts_.size(), 2u);
  EXPECT_EQ(window.ChannelBox->CurrentChannel(), channel);
  for (const TBroadcast& broadcast : broadcasts_) {
    EXPECT_EQ(broadcast.Name, ChannelSelectMessageName);
    EXPECT_EQ(broadcast.WParam, static_cast<WPARAM>(channel->Kanum));
  }
  // The LParam is checked for the second broadcast, the one that carries the switch, and left open
  // for the first.
  EXPECT_EQ(broadcasts_[1].LParam, -2) << "the switch";
}

TEST_F(MainMenusTest, CommandEntriesReachTheCommandLinkAndTheGenreEntriesTheStartWindow) {
  TfrmMain& window = MakeWindow(Services());
  Settle();
  std::vector<std::uint8_t> commands;
  window.OnCommand = [&](std::uint8_t command) { commands.push_back(command); };
  const TMainMenus& m = window.Menus;
  for (QAction* entry : {m.popPrint, m.popOptions, m.popChannelInfo, m.popSort, m.popSortChannels, m.popChannelInfo2}) {
    // Qt ignores trigger() on a disabled action and treats a hidden one as disabled. The actions
    // are fired without their menu, so both states are set by hand, visibility first.
    entry->setVisible(true);
    entry->setEnabled(true);
    entry->trigger();
  }
  // Both sorting entries lead to the same command, while the two information entries differ: one
  // asks for the grid's channel, the other for the list's.
  EXPECT_EQ(commands, (std::vector<std::uint8_t>{TfrmMain::cmdPrint, TfrmMain::cmdGridOptions, TfrmMain::cmdChannelInfo,
                                                 TfrmMain::cmdChannelOptions, TfrmMain::cmdChannelOptions,
                                                 TfrmMain::cmdListChannelInfo}));
  window.OnCommand = nullptr;
  m.popPrint->trigger();  // without a link the entry does nothing
  // Drops what the start window received while the main window came up.
  posted_.clear();
  for (QAction* entry : {m.mnuShowGenres, m.mnuShowGenres2}) {
    entry->setVisible(true);
    entry->trigger();
  }
  // The messages are posted, not sent, so they reach the start window once the queue has run.
  Settle();
  EXPECT_EQ(PostedCount(WM_QV_STARTCOMMAND, 1), 2);
}

// Shift with F10, F8, F7 and F6 pops up the grid's, the calendar's, the clock's and the channel
// list's menu.
TEST_F(MainMenusTest, ShiftedFunctionKeysPopUpTheMenus) {
  TfrmMain& window = MakeWindow(Services());
  Settle();
  const TMainMenus& m = window.Menus;
  // The codes are Windows virtual keys, in which F1 is 112: F10 is 112 + 9 = 121, and F8, F7 and
  // F6 are 119, 118 and 117.
  const std::pair<int, QMenu*> keys[] = {{121, m.mnuBrowser}, {119, m.mnuCalendar}, {118, m.mnuClock}, {117, m.mnuChooseleft}};
  for (const auto& [code, menu] : keys) {
    SCOPED_TRACE(code);
    // The table entry is const, so the call gets a variable of its own.
    int key = code;
    window.FormKeyDown(key, Qt::ShiftModifier);
    EXPECT_TRUE(PumpUntil([menu] { return menu->isVisible(); }));
    // Hidden before the next key, so the menus do not pile up.
    menu->hide();
  }
}

// The download queue's turn comes after the planner and before the banners and the grids.
TEST_F(MainMenusTest, AfterTheOptionsTheWindowTakesTheSettingsInItsOrder) {
  TMainServices services = Services();
  // Both flags start at the failing value and the count at 0, so a callback that was not run fails
  // the checks as well.
  bool gridSettingsAtDownload = true, bannersAtDownload = true;
  std::size_t postedAtDownload = 0;
  services.TakeDownloadSettings = [&] {
    // This is a look at the half-way state: either value having changed would mean that the grid's
    // settings came before the download queue's turn.
    gridSettingsAtDownload = dataSet_.DisplayOption || dataSet_.TimeFormat != "x";
    bannersAtDownload = banners_.PlaceEnabled;
    // Delivers what has been posted up to now, so that the count shows whether the start window
    // heard of the wait before this point.
    ProcessMessages();
    postedAtDownload = posted_.size();
  };
  // The window starts with the banners off, so that turning them on later is a real change.
  user_.CommzOn = false;
  TfrmMain& window = MakeWindow(services);
  Settle();
  posted_.clear();
  banners_.SetPlaceEnabled(false);
  // A value that no settings would give. It shows afterwards whether the time format was really
  // taken over.
  dataSet_.TimeFormat = "x";
  user_.CommzOn = true;
  user_.DisplayOption = true;
  user_.SoftMotion = true;
  user_.ShowSVnumbers = true;
  // The fixture had this on; switching it off has to clear the grid's cell selection, which the
  // last check reads.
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
  // Other messages may lie between the two, so the wait commands are filtered out by message and
  // WParam, and their LParams are compared in order of arrival.
  for (const TPosted& p : posted_)
    if (p.Msg == WM_QV_STARTCOMMAND && p.WParam == 5) waits.push_back(p.LParam);
  EXPECT_EQ(waits, (std::vector<LPARAM>{1, 0})) << "the wait window goes on first and off last";
  EXPECT_TRUE(banners_.PlaceEnabled);
  EXPECT_TRUE(banners_.FullsizeEnabled);
  EXPECT_TRUE(dataSet_.DisplayOption);
  EXPECT_TRUE(dataSet_.SoftMotion());
  // The marker "x" has been replaced by the format from the language file.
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

  // The web page is put in front first, so that the jump has a view to leave.
  window.SetView(vwFullsizePage);
  window.RunTellmarCommand(12);
  EXPECT_EQ(window.ViewIndex(), vwSummary) << "a jump leaves the web page first";
  // A jump to a chosen time also stops the window from following the current day.
  EXPECT_FALSE(window.FollowToday());

  struct TCase {
    int Code;
    std::vector<std::uint8_t> Commands;
    std::size_t Opened;
  };
  // Codes 50 to 52 open one address each and send no command; 0 and 99 belong to no entry and must
  // do nothing.
  const TCase cases[] = {{30, {TfrmMain::cmdRemarkList}, 0}, {60, {TfrmMain::cmdOptions}, 0}, {50, {}, 1},
                         {51, {}, 1},  {52, {}, 1}, {0, {}, 0}, {99, {}, 0}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Code);
    // Both records are emptied per case, so a late effect of one code is not counted for the next.
    commands.clear();
    shell.opened.clear();
    window.RunTellmarCommand(c.Code);
    EXPECT_EQ(commands, c.Commands);
    EXPECT_EQ(shell.opened.size(), c.Opened);
  }
  posted_.clear();
  window.RunTellmarCommand(70);
  // Code 70 posts its request for a download, which arrives with the next turn of the queue.
  Settle();
  EXPECT_EQ(PostedCount(WM_QV_STARTDOWNLOAD, 0), 1);
  window.RunTellmarCommand(40);
  // The search window stays open here; the fixture's TearDown frees it.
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
  // Queued before the key press, because the modal menu keeps FormKeyDown from returning. The
  // timer fires inside the menu's own event loop and works it from there.
  QTimer::singleShot(0, [&] {
    auto* menu = dynamic_cast<TfrmTellmarMenu*>(QApplication::activeModalWidget());
    // A failed ASSERT leaves just the lambda; the test itself notices through shown, which then
    // stays false.
    ASSERT_NE(menu, nullptr);
    shown = true;
    SaveSnapshot(RenderWidget(*menu), "main_menu_media_centre");
    // Two steps down from the line that is chosen at the start, then Return, end on the entry for
    // the marks list.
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

// The grid's menu opens where the user asks: at the mouse on the broadcast the right-click
// made active, and by the menu key at the active cell.
TEST_F(MainMenusTest, TheGridMenuOpensAtTheMouseAndAtTheActiveCell) {
  TfrmMain& window = MakeWindow(Services());
  Settle();
  ASSERT_TRUE(ShowActive(window));
  const TMainMenus& m = window.Menus;
  const QPoint at = OnTheGrid(window);
  QMenu* menu = RightClickMenu(window, at);
  ASSERT_EQ(menu, m.mnuBrowser);
  // The menu's position is in screen coordinates, so the point of the window is mapped before the
  // comparison.
  EXPECT_EQ(menu->pos(), window.mapToGlobal(at));
  const TTVDat* clicked = window.Browser->GetActiveDat();
  ASSERT_NE(clicked, nullptr);
  // CellAt expects coordinates of the grid's viewport, not of the window. The broadcast under the
  // mouse has to be the active one, so the entries act on what was clicked.
  EXPECT_EQ(window.Browser->CellAt(window.Browser->viewport()->mapFrom(&window, at).x(),
                                   window.Browser->viewport()->mapFrom(&window, at).y())
                ->Dat,
            clicked);
  EXPECT_EQ(MenuEntries(*menu).front(), "Details anzeigen");
  menu->close();

  // The menu key goes to the widget with the focus, and the closed menu is no guide to where that
  // is.
  window.Browser->setFocus();
  ASSERT_TRUE(UserMenuKey());
  menu = OpenPopupMenu();
  ASSERT_EQ(menu, m.mnuBrowser);
  TPoint cell;
  // Fills in the active cell's point in viewport coordinates, where the menu is expected when no
  // mouse is involved.
  window.Browser->GetNavCellPoint(cell);
  EXPECT_EQ(menu->pos(), window.Browser->viewport()->mapToGlobal(QPoint(cell.X, cell.Y)));
  std::vector<std::uint8_t> commands;
  window.OnCommand = [&](std::uint8_t command) { commands.push_back(command); };
  ASSERT_TRUE(ChooseMenuEntry(*menu, "Optionen der Programmübersicht"));
  EXPECT_EQ(commands, std::vector<std::uint8_t>{TfrmMain::cmdGridOptions});
}

// The channel list's menu opens on its rows and by the menu key at the current row; its
// information entry asks for the current channel's.
TEST_F(MainMenusTest, TheChannelListMenuOpensOnItsRowsAndByTheMenuKey) {
  TfrmMain& window = MakeWindow(Services());
  Settle();
  ASSERT_TRUE(ShowActive(window));
  const TMainMenus& m = window.Menus;
  QMenu* menu = RightClickMenu(window, OnChannelRow(window, 1));
  ASSERT_EQ(menu, m.mnuChooseleft);
  const std::vector<QString> entries = MenuEntries(*menu);
  // The range below takes the first three entries; a shorter list would run past its end. Entries
  // after the third are left open.
  ASSERT_GE(entries.size(), 3u);
  EXPECT_EQ(std::vector<QString>(entries.begin(), entries.begin() + 3),
            (std::vector<QString>{"Sender sortieren und einrichten", "Senderinformationen",
                                  "Darstellung der Senderliste"}));
  menu->close();

  // Row 2 instead of row 1, which was clicked before: the menu must follow the current row and not
  // the last mouse position.
  window.ChannelBox->SelectChannel(window.ChannelBox->Row(2).Channel, false);
  window.ChannelBox->setFocus();
  ASSERT_TRUE(UserMenuKey());
  menu = OpenPopupMenu();
  ASSERT_EQ(menu, m.mnuChooseleft);
  // The row's rectangle is built in screen coordinates over the full width of the list, since the
  // menu may open at any point of the row.
  const QRect row = QRect(window.ChannelBox->viewport()->mapToGlobal(QPoint(0, window.ChannelBox->RowTop(2))),
                          QSize(window.ChannelBox->viewport()->width(), window.ChannelBox->DefaultNodeHeight()));
  EXPECT_TRUE(row.contains(menu->pos())) << "at the current row";
  std::vector<std::uint8_t> commands;
  window.OnCommand = [&](std::uint8_t command) { commands.push_back(command); };
  ASSERT_TRUE(ChooseMenuEntry(*menu, "Senderinformationen"));
  // The list has its own command for this; the header strip's entry of the same text sends
  // cmdChannelInfo.
  EXPECT_EQ(commands, std::vector<std::uint8_t>{TfrmMain::cmdListChannelInfo});
}

// The web page's menu opens on the page and by the menu key; its first entry goes back.
TEST_F(MainMenusTest, TheWebPageMenuLeadsBackToTheSummary) {
  TfrmMain& window = MakeWindow(Services());
  Settle();
  ASSERT_TRUE(ShowActive(window));
  // The full-size page is enabled before the view is switched to it.
  banners_.SetFullsizeEnabled(true);
  window.SetView(vwFullsizePage);
  Settle();
  ASSERT_TRUE(window.WebBrowserSite->isVisible());
  // The menu key needs the focus on the page, whereas the right-click further down goes by
  // position.
  window.WebBrowserSite->setFocus();
  ASSERT_TRUE(UserMenuKey());
  ASSERT_EQ(OpenPopupMenu(), window.Menus.mnuHTML);
  // Closed before the right-click, so that the next popup found is one that the click opened.
  window.Menus.mnuHTML->close();
  QMenu* menu = RightClickMenu(window, window.WebBrowserSite->mapTo(&window, window.WebBrowserSite->rect().center()));
  ASSERT_EQ(menu, window.Menus.mnuHTML);
  EXPECT_EQ(MenuEntries(*menu), (std::vector<QString>{"Zurück zur Übersicht", "Hilfe"}));
  ASSERT_TRUE(ChooseMenuEntry(*menu, "Zurück zur Übersicht"));
  // The view changes within the choice itself; nothing is pumped before the check.
  EXPECT_EQ(window.ViewIndex(), vwSummary);
}

// The six menus as a right-click opens them, drawn over the window as the user sees them.
TEST_F(MainMenusTest, TheSixMenusOpenByRightClick) {
  TfrmMain& window = MakeWindow(Services());
  Settle();
  ASSERT_TRUE(ShowActive(window));
  // With no marks the submenu for marked broadcasts would be disabled and could not be opened
  // below.
  Mark(window, 3);
  const TMainMenus& m = window.Menus;
  // The window with every open menu drawn over it where it stands on the screen.
  const auto save = [&](std::initializer_list<QMenu*> menus, const char* name) {
    // Window and menus are rendered separately and put together. A menu's screen position is
    // mapped back into the window, and what sticks out beyond the window's edge is cut off.
    QImage image = RenderWidget(window);
    QPainter painter(&image);
    for (QMenu* menu : menus) painter.drawImage(window.mapFromGlobal(menu->pos()), RenderWidget(*menu));
    // The painter lets go of the image before it is saved.
    painter.end();
    SaveSnapshot(image, name);
  };
  const auto shot = [&](QPoint at, QMenu* expected, const char* name) {
    QMenu* menu = RightClickMenu(window, at);
    // This leaves the lambda alone, so one wrong menu does not keep the remaining pictures from
    // being taken.
    ASSERT_EQ(menu, expected) << name;
    EXPECT_FALSE(MenuEntries(*menu).empty()) << name;
    save({menu}, name);
    menu->close();
  };
  shot(OnTheGrid(window), m.mnuBrowser, "main_menu_grid");
  // The submenus, opened from the grid's menu by the keys.
  for (const auto& [submenu, name] : {std::pair{m.mnuSpecial, "main_menu_grid_special"},
                                      std::pair{m.popSigned, "main_menu_grid_marked"}}) {
    // The grid's menu is opened anew for each submenu, because the previous round closed it.
    ASSERT_EQ(RightClickMenu(window, OnTheGrid(window)), m.mnuBrowser);
    // This merely highlights the submenu's entry; the Right key then opens it, as it would for a
    // user.
    m.mnuBrowser->setActiveAction(submenu->menuAction());
    ASSERT_TRUE(UserKey(Qt::Key_Right));
    ASSERT_EQ(OpenPopupMenu(), submenu) << name;
    save({m.mnuBrowser, submenu}, name);
    // The submenu goes first and its parent after it.
    submenu->close();
    m.mnuBrowser->close();
  }
  shot(OnTheHeader(window), m.mnuChannels, "main_menu_channel");
  shot(OnChannelRow(window, 0), m.mnuChooseleft, "main_menu_channel_list");
  shot(window.ScrollCalendar->mapTo(&window, window.ScrollCalendar->rect().center()), m.mnuCalendar,
       "main_menu_calendar");
  // The calendar's menu has just been open, and its day entry carries the check mark.
  EXPECT_TRUE(m.popDay->isChecked());
  shot(window.Clock->mapTo(&window, window.Clock->rect().center()), m.mnuClock, "main_menu_clock");
  // Kept for the end: the web page takes over the view, while the points clicked above need the
  // grid on show.
  banners_.SetFullsizeEnabled(true);
  window.SetView(vwFullsizePage);
  Settle();
  shot(window.WebBrowserSite->mapTo(&window, window.WebBrowserSite->rect().center()), m.mnuHTML,
       "main_menu_web_page");
}

}  // namespace
}  // namespace qv::test
