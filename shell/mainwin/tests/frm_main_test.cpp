/*
 * Drives a whole main window over demo data and checks what its user would notice: views, edge
 * buttons, clock, banners, search, speech and the messages between them. The tests share the
 * fixture's members, such as user_, channels_, banners_ and posted_; what a window should start
 * with is set there or in a local TMainServices before MakeWindow builds it. Work that finishes
 * later is waited for with Settle, ProcessMessages or PumpUntil before the check. Help viewer,
 * shell, screens and voice are replaced by fakes that the tests fill or read.
 */
#include "shell/mainwin/frm_main.h"

#include <filesystem>

#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTimer>
#include <QtTest/QTest>
#include <optional>
#include <set>

#include "grid/daylines/top_bitmap.h"
#include "platform/core/program_messages.h"
#include "platform/gui/bitmap.h"
#include "recording/planner/remind_scanner.h"
#include "recording/planner/scanner_thread.h"
#include "shell/detail/detail_window.h"
#include "shell/detail/tests/grid_points.h"
#include "shell/mainwin/tests/main_fixture.h"
#include "ui/buttons/speed_button97.h"
#include "ui/calendar/scroll_calendar.h"
#include "ui/channellist/channel_box.h"
#include "ui/controls/enh_combo_box.h"
#include "ui/controls/lcd_screen.h"
#include "shell/banners/html_view.h"
#include "foundation/base/number_utils.h"
#include "download/editions/modifier_tellmar.h"
#include "foundation/support/countries.h"
#include "platform/gui/help_viewer.h"
#include "platform/gui/screens.h"
#include "platform/gui/shell_open.h"
#include "platform/gui/testing/user_input.h"
#include "platform/gui/virtual_key.h"
#include "platform/speech/fake_voice.h"
#include "shell/speech/speech.h"
#include "ui/window/window_services.h"

namespace qv::test {
namespace {

// Distinct colours on a 10-pixel raster over the widget's area of the window's picture.
std::size_t ColoursIn(const QImage& picture, QWidget& widget) {
  // The set drops repeated colours, so a flat area gives 1 however large it is. A widget of 300 by
  // 200 pixels is sampled at 30 x 20 = 600 points.
  std::set<TColor> colours;
  // The picture is of the whole window, so the widget's own coordinates have to be shifted by its
  // place in it.
  const QPoint origin = widget.mapTo(widget.window(), QPoint(0, 0));
  for (int y = 0; y < widget.height(); y += 10)
    for (int x = 0; x < widget.width(); x += 10) colours.insert(SamplePixel(picture, origin.x() + x, origin.y() + y));
  return colours.size();
}

// Walks one window through the grid views, the split view and the week style in turn; each part
// starts from the state the part before it left, so the order matters.
TEST_F(MainWindowTest, ShowsTheDemoDataInEveryView) {
  TfrmMain& window = MakeWindow();
  EXPECT_EQ(window.ViewIndex(), vwSummary);
  EXPECT_EQ(window.EmptyState(), esNone);
  EXPECT_EQ(window.Browser->PageStyle(), TPageStyle::psSummary);
  // The '&' that marks the shortcut letter in a caption is taken out, so the text is compared
  // wherever that letter is.
  EXPECT_EQ(QString::fromStdString(window.btnDownload->Caption()).remove('&').toStdString(), "Daten aktualisieren");
  EXPECT_EQ(window.ChannelBox->ChannelCount(), DemoChannels);
  EXPECT_TRUE(window.btnEdge1->isVisible());
  EXPECT_EQ(window.btnEdge1->Caption(), "Jetzt");
  Settle();
  const QImage summary = RenderWidget(window);
  SaveSnapshot(summary, "main_summary");
  // The grid shows cells with their texts and time strips, not one flat ground.
  EXPECT_GT(ColoursIn(summary, *window.Browser), 8u);
  // The header strip names the group's first channel over the first column.
  EXPECT_FALSE(window.imgTVExplain->pixmap().isNull());
  EXPECT_GT(window.scrExplain->height(), 0);

  const std::pair<std::uint8_t, const char*> views[] = {
      {vwFavorites, "main_favorites"}, {vwFastView, "main_fast_view"}, {vwTops, "main_tops"}};
  for (const auto& [view, name] : views) {
    window.SetView(view);
    Settle();
    EXPECT_EQ(window.ViewIndex(), view);
    SaveSnapshot(RenderWidget(window), name);
  }
  // Without favourites the favourites view shows its empty page.
  window.SetView(vwFavorites);
  EXPECT_EQ(window.EmptyState(), esNoFavorites);
  EXPECT_TRUE(window.pnlInfo->isVisible());

  // The empty favourites page cannot offer the split button, as ComputeEdgeMask gives an empty
  // view no emSplit bit; the summary view with its 0x1A5 has it.
  window.SetView(vwSummary);
  window.btnEdgeSplitt->click();
  Settle();
  EXPECT_TRUE(window.BrowserSplitt->isVisible());
  SaveSnapshot(RenderWidget(window), "main_split_view");

  window.btnCalenderSwitch->click();
  Settle();
  EXPECT_TRUE(window.WeekStyle());
  // The week style adds emJumpsDisabled to the mask, so the jump button stays in the column but
  // cannot be pressed.
  EXPECT_FALSE(window.btnEdge2->isEnabled());
  // The week's data arrives and is laid out before the picture is taken.
  ASSERT_TRUE(PumpUntil([&] { return DataShown(); }));
  Settle();
  SaveSnapshot(RenderWidget(window), "main_week");
}

// A new user's genre table (built, automatic, nothing chosen yet) fades nothing; once a genre
// is chosen, broadcasts of other genres are faded.
TEST_F(MainWindowTest, OnlyAChosenGenreFadesTheOthers) {
  // The table, its selection and the mode are all set before the window is built, so its first
  // layout already works with them.
  genres_.BuildGenreTable();
  genres_.SetSelection("");
  genres_.Mode = 1;
  TfrmMain& window = MakeWindow();
  // Without a visible cell the comparison below would hold as 0 == 0 and prove nothing.
  ASSERT_GT(window.Browser->VisibleCount(), 0);
  EXPECT_EQ(window.Browser->GenreMatchCount(), window.Browser->VisibleCount());

  genres_.SetSelection("101e");
  // The grid is told of the new selection by the message itself, sent straight to its window
  // procedure rather than through the main window.
  window.Browser->WndProc(WM_QV_GENRESCHANGED, 0, 0);
  EXPECT_GT(window.Browser->GenreMatchCount(), 0);
  // Together with the line above this asks for a real split: some broadcasts match the genre, but
  // fewer than are visible.
  EXPECT_LT(window.Browser->GenreMatchCount(), window.Browser->VisibleCount());
}

// Follows one window through requests that must do nothing, the re-apply request and the way back
// from a web page. vwTops is the start for all of them, so falling back to the summary by mistake
// would show.
TEST_F(MainWindowTest, ViewRequestsTheSameViewTenAndTheBackButton) {
  user_.CommzOn = true;  // the full-size page comes with the banners
  TMainServices services = Services();
  services.Features.ShowNews = false;
  TfrmMain& window = MakeWindow(services);
  window.SetView(vwTops);
  // Kept to show that the click on the active view leaves the buttons alone as well as the view
  // number.
  const std::uint16_t mask = window.EdgeMask();
  window.btnTops->click();  // the active view again: nothing
  EXPECT_EQ(window.ViewIndex(), vwTops);
  EXPECT_EQ(window.EdgeMask(), mask);
  window.SetView(vwReapply);
  EXPECT_EQ(window.ViewIndex(), vwTops);
  // Request 10 keeps the view but forgets the time of the last refresh, which is how it differs
  // from the ignored click above.
  EXPECT_EQ(window.LastRefresh(), TfrmMain::NeverRefreshed);
  window.SetView(vwFullsizePage);
  EXPECT_TRUE(window.WebBrowserSite->isVisible());
  EXPECT_FALSE(window.pnlBrowser->isVisible());
  // The mask of the full-size page is 0x110, emBack with emLeftVis, so the back button appears
  // there; vwTops with 0x1E7 has no such bit.
  EXPECT_TRUE(window.btnBack->isVisible());
  // Back leads to the grid view shown before the page, here vwTops, not to a fixed start view.
  window.btnBack->click();
  EXPECT_EQ(window.ViewIndex(), vwTops);
  EXPECT_TRUE(window.pnlBrowser->isVisible());
  // The news page is dropped while the banner engine's news is off.
  window.SetView(vwNewsPage);
  EXPECT_EQ(window.ViewIndex(), vwTops);
}

// Sends the window's own messages with the value that switches something on and the one that
// switches it off, and checks the control each of them drives.
TEST_F(MainWindowTest, TheHandlerTableIgnoresOtherValues) {
  TfrmMain& window = MakeWindow();
  const HWND handle = window.Handle();
  SendMessage(handle, WM_QV_DIALING, 1, 0);
  EXPECT_FALSE(window.btnWinClose->isEnabled());
  // While dialing only closing is barred; minimising must stay possible.
  EXPECT_TRUE(window.btnwinMinimise->isEnabled());
  SendMessage(handle, WM_QV_DIALING, 0, 0);
  EXPECT_TRUE(window.btnWinClose->isEnabled());
  SendMessage(handle, WM_QV_DATALOADING, 1, 0);
  EXPECT_TRUE(window.imgStatusDiskAccess->isVisible());
  SendMessage(handle, WM_QV_DATALOADING, 0, 0);
  EXPECT_FALSE(window.imgStatusDiskAccess->isVisible());
  // The setting is flipped first and the message carries only zeros, so the button can be right
  // only if the handler reads the setting itself.
  remarks_.SetAlarmEnabled(!remarks_.AlarmEnabled());
  SendMessage(handle, WM_QV_ALARMSTATE, 0, 0);
  EXPECT_EQ(window.btnRemindOnOff->Down(), remarks_.AlarmEnabled());

  // A refresh holds the grids in their update until its data arrives; value 0 is no arrival.
  window.Browser->BeginUpdate();
  // Messages still queued from building the window are delivered first; otherwise they could
  // arrive later and spoil the two counts taken next.
  ProcessMessages();
  const std::size_t before = posted_.size();
  const int waitOff = PostedCount(WM_QV_STARTCOMMAND, 5);
  SendMessage(handle, WM_QV_TVDCHANGED, 0, 0);
  // The lock must survive the 0 message and nothing may be posted; only the 1 below releases the
  // grid.
  EXPECT_TRUE(window.Browser->UpdateLock());
  EXPECT_EQ(posted_.size(), before);
  SendMessage(handle, WM_QV_TVDCHANGED, 1, 0);
  EXPECT_FALSE(window.Browser->UpdateLock());
  ProcessMessages();
  EXPECT_EQ(PostedCount(WM_QV_STARTCOMMAND, 5), waitOff + 1);  // the wait window off
}

TEST_F(MainWindowTest, F1OpensTheWindowsPageAndTheHelpButtonTheContents) {
  // WindowServices is shared beyond this test, so the path set here is cleared again on the last
  // line.
  WindowServices().HelpFile = "/opt/qv/help/Quorvane.chm";
  TFakeHelpViewer viewer;
  ScopedService<THelpViewer> installed(viewer);
  TfrmMain& window = MakeWindow();
  // FormKeyDown takes the key by reference and may change it, hence a variable instead of the
  // constant.
  int key = VK_F1;
  window.FormKeyDown(key, Qt::NoModifier);
  window.btnwinHlp->click();
  ASSERT_EQ(viewer.requests.size(), 2u);
  // F1 asks for one page inside the help file, joined to its path by "::/", while the button hands
  // over the bare file and asks for its table of contents.
  EXPECT_EQ(viewer.requests[0].fileName, "/opt/qv/help/Quorvane.chm::/HelpDirectory.htm");
  EXPECT_EQ(viewer.requests[0].command, HH_DISPLAY_TOPIC);
  EXPECT_EQ(viewer.requests[1].fileName, "/opt/qv/help/Quorvane.chm");
  EXPECT_EQ(viewer.requests[1].command, HH_DISPLAY_TOC);
  WindowServices().HelpFile.clear();
}

TEST_F(MainWindowTest, SystemMessagesAndTheScriptPage) {
  TFakeScreens screens;
  // One monitor of 1600 by 1000 pixels with the lowest 40 left out of the work area, as a task bar
  // would do.
  screens.monitors = {{{0, 0, 1600, 1000}, {0, 0, 1600, 960}, true}};
  ScopedService<TScreens> installed(screens);
  TfrmMain& window = MakeWindow();
  const HWND handle = window.Handle();
  // The answer 1 tells the system that the background counts as erased, so it does not paint one
  // itself.
  EXPECT_EQ(SendMessage(handle, WM_ERASEBKGND, 0, 0), 1);

  std::vector<std::pair<WPARAM, LPARAM>> pages;
  window.OnScriptPage = [&](WPARAM w, LPARAM l) { pages.emplace_back(w, l); };
  SendMessage(handle, WM_QV_SCRIPTPAGE, 3, 7);
  // Both message parameters have to reach the callback unchanged and in this order, and only once.
  EXPECT_EQ(pages, (std::vector<std::pair<WPARAM, LPARAM>>{{3, 7}}));

  // A moved work area re-fits only a maximised window, and only for the work-area setting.
  const QRect normal = window.geometry();
  screens.monitors[0].WorkArea = {0, 40, 1600, 1000};
  SendMessage(handle, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
  // The work area has moved by 40 pixels, yet a window in its normal state keeps its place.
  EXPECT_EQ(window.geometry(), normal);
  window.Maximize();
  const QRect maximised = window.geometry();
  screens.monitors[0].WorkArea = {0, 0, 1600, 900};
  // 42 stands for some other setting than SPI_SETWORKAREA: the area is already smaller here, but
  // the window must not react yet.
  SendMessage(handle, WM_SETTINGCHANGE, 42, 0);
  EXPECT_EQ(window.geometry(), maximised);
  SendMessage(handle, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
  // QRect::bottom is the last row inside the rectangle, 899 for a window that ends at 900, hence
  // the + 1.
  EXPECT_EQ(window.geometry().bottom() + 1, 900);
}

// Runs ShowBannerPages over the combinations of changed pages and age of the last showing. The
// full-size page is due when it changed or was last shown over a day ago, and only its showing
// renews MainTimeStamp; a changed news page follows it and so stays in view.
TEST_F(MainWindowTest, BannerPagesAfterADownloadRun) {
  user_.CommzOn = true;  // the full-size page comes with the banners
  TfrmMain& window = MakeWindow();
  const TDateTime now = clockLocal_;
  // ParseSources has to run after the lines are set. The full-size entry stands last because the
  // end of the test removes it with pop_back.
  banners_.Sources = {"date=" + FormatDateTime("d.m.yyyy", now), "modifier=0", "fullsize.comz.file=full.htm"};
  banners_.ParseSources();
  struct Case {
    bool fullsizeChanged, newsChanged;
    TDateTime shownAt;
    std::uint8_t view;
    bool stamped;
  };
  const Case cases[] = {
      {false, false, now - 0.5, vwSummary, false},  // shown today, nothing new
      {true, false, now - 0.5, vwFullsizePage, true},
      {false, false, now - 1.5, vwFullsizePage, true},  // more than a day ago
      {false, true, now - 0.5, vwNewsPage, false},
      {true, true, now - 0.5, vwNewsPage, true},  // the news page comes last
  };
  for (const Case& k : cases) {
    // The case before may have left a web page open, so each one starts from the summary again.
    window.SetView(vwSummary);
    banners_.FullsizeChanged = k.fullsizeChanged;
    banners_.NewsChanged = k.newsChanged;
    // A TDateTime counts days: now - 0.5 is twelve hours ago, now - 1.5 thirty-six.
    user_.MainTimeStamp = k.shownAt;
    window.ShowBannerPages();
    EXPECT_EQ(window.ViewIndex(), k.view) << &k - cases;
    // 1.0 / 86400 is one second, room for the clock to move on while the page is shown. The number
    // after << is the index of the failing case.
    EXPECT_NEAR(user_.MainTimeStamp, k.stamped ? now : k.shownAt, 1.0 / 86400) << &k - cases;
  }
  // A list without a full-size page shows none, however long ago the last one was.
  banners_.Sources.pop_back();
  // The last case left this flag set, and the news page would then open here too.
  banners_.NewsChanged = false;
  banners_.ParseSources();
  window.SetView(vwSummary);
  user_.MainTimeStamp = now - 3;
  window.ShowBannerPages();
  EXPECT_EQ(window.ViewIndex(), vwSummary);
}

// The banner info button stands at the top of the edge column beside the banner strip while
// the user's banner switch is on; a banner with a link lets it open the link.
TEST_F(MainWindowTest, TheBannerInfoButtonOpensTheBannersLink) {
  const std::string temp = folder_.path().toStdString() + "/TVTemp";
  std::filesystem::create_directories(temp);
  // The picture is one plain red, so a single sampled pixel is enough to recognise it in the strip
  // later.
  QImage banner(300, 50, QImage::Format_RGB32);
  banner.fill(QColor(200, 0, 0));
  ASSERT_TRUE(banner.save(QString::fromStdString(temp + "/top.png")));
  // The folder, the source lines and the switch are all in place before MakeWindow, so the window
  // finds the banner when it is built.
  banners_.TempFolder = temp;
  banners_.Sources = {"date=" + FormatDateTime("d.m.yyyy", clockLocal_), "modifier=0", "bannerplace.banner1.file=top.png",
                      "bannerplace.banner1.url=www.example.org/angebot"};
  user_.CommzOn = true;
  TfrmMain& window = MakeWindow();
  ASSERT_TRUE(ShowActive(window));
  ASSERT_TRUE(window.btnComzInfo->isVisible());
  EXPECT_TRUE(window.btnComzInfo->isEnabled());
  const QImage picture = RenderWidget(window);
  SaveSnapshot(picture, "main_banner_info");
  const QPoint bannerAt = window.scrCommz->mapTo(&window, QPoint(150, 25));
  // TColor keeps red in its lowest byte: the 200 of QColor(200, 0, 0) is 0xC8 and gives 0x0000C8.
  // The point sampled is the middle of the 300 by 50 banner.
  EXPECT_EQ(SamplePixel(picture, bannerAt.x(), bannerAt.y()), TColor(0x0000C8));
  const QPoint at = window.btnComzInfo->mapTo(&window, window.btnComzInfo->rect().center());
  // The click below goes to whatever widget lies at that point, so the button must not be covered
  // by another one.
  ASSERT_EQ(&WidgetAt(window, at), window.btnComzInfo);
  TFakeShellOpen shell;
  ScopedService<TShellOpen> useShell(shell);
  UserClick(window, at);
  // The source line names its address without a scheme; the program puts http in front before it
  // hands the link on.
  EXPECT_EQ(shell.opened, std::vector<std::string>{"http://www.example.org/angebot"});

  // Without the switch the button goes with the strip.
  user_.CommzOn = false;
  // The switch is read for a new window here; the first one is not expected to change.
  TfrmMain& plain = MakeWindow();
  EXPECT_FALSE(plain.btnComzInfo->isVisible());
  EXPECT_FALSE(plain.scrCommz->isVisible());
}

// With the double-click setting on, the split view's broadcast opens in the detail window as
// the main grid's does.
TEST_F(MainWindowTest, ADoubleClickOnTheSplitViewOpensTheDetailWindow) {
  // Both settings are made before the window is built, so the split view is open from the start
  // without a click on its button.
  user_.SplitView = true;
  user_.DetailOnClick = true;
  TfrmMain& window = MakeWindow();
  Settle();
  ASSERT_TRUE(ShowActive(window));
  ASSERT_TRUE(window.BrowserSplitt->isVisible());
  ASSERT_TRUE(UserKey(Qt::Key_Down));  // the split view follows the main grid's cell
  Settle();
  std::optional<QPoint> at;
  // The split view fills some time after the key press, so the search for a point on a broadcast
  // is repeated until it finds one.
  ASSERT_TRUE(PumpUntil([&] { return (at = BroadcastPoint(window, *window.BrowserSplitt)).has_value(); }));
  // BroadcastPoint answers in window coordinates, while CellAt wants those of the grid's viewport.
  const QPoint inGrid = window.BrowserSplitt->viewport()->mapFrom(&window, *at);
  // Read before the double-click, while the cell is known to lie under that point.
  const TTVDat* cast = window.BrowserSplitt->CellAt(inGrid.x(), inGrid.y())->Dat;
  // The user's mouse comes to the broadcast, then double-clicks it.
  QWidget& under = WidgetAt(window, *at);
  QTest::mouseMove(&under, under.mapFrom(&window, *at));
  UserDoubleClick(window, *at);
  ASSERT_TRUE(DetailWindow);
  EXPECT_TRUE(DetailWindow->isVisible());
  // Title and start are compared rather than the pointers, so the detail window may hold a record
  // of its own.
  EXPECT_EQ(DetailWindow->Cast()->Title, cast->Title);
  EXPECT_EQ(DetailWindow->Cast()->Start, cast->Start);
  // DetailWindow is a global and would outlive this test's window.
  FreeDetailWindow();
}

TEST_F(MainWindowTest, WithoutABannerEngineADownloadRunShowsNoBannerPage) {
  TMainServices services = Services();
  services.Banners = nullptr;
  TfrmMain& window = MakeWindow(services);
  // A stamp of 0 lies far more than a day back, so with a banner engine the age alone would be a
  // reason to show the page.
  user_.MainTimeStamp = 0;
  window.SetView(vwSummary);
  window.ShowBannerPages();
  EXPECT_EQ(window.ViewIndex(), vwSummary);
}

TEST_F(MainWindowTest, TheClockTickFeedsTheDebugStatusLine) {
  TMainServices services = Services();
  std::vector<std::string> lines;
  // The callback is set before the window is made and keeps every line, of which only the latest
  // after the tick is compared.
  services.DebugStatus = [&](const std::string& text) { lines.push_back(text); };
  TfrmMain& window = MakeWindow(services);
  Settle();
  window.ClockTimerTick();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "sites: " + std::to_string(window.Browser->GetRenderedTileCount()) + " = " +
                              ReadableBytes(window.Browser->GetTileCacheBytes()));
  // Asked separately because the text above would match just as well with a count of 0.
  EXPECT_GT(window.Browser->GetRenderedTileCount(), 0);
}

// The split view's broadcast page gets the clock's idle work too: a broadcast it shows is
// marked running once it has begun.
TEST_F(MainWindowTest, TheClockTickReachesTheSplitViewsGrid) {
  TfrmMain& window = MakeWindow();
  window.btnEdgeSplitt->click();
  Settle();
  TTVDat* next = nullptr;
  // Finds the earliest broadcast that has not begun at the fixture's clock, so that moving the
  // clock a little is enough to start it.
  for (TTVDat* dat : window.MainTVD().Records)
    if (dat->Start > clockLocal_ && (!next || dat->Start < next->Start)) next = dat;
  ASSERT_NE(next, nullptr);
  TTVBrowser& split = *window.BrowserSplitt;
  split.ShowChannelOfDat(next);
  // The cells are looked through directly below, so they must be laid out for the new channel
  // first.
  split.EnsureLayout();
  // A cell counts only with a Score above 0; the record alone is not enough to pick it.
  const auto cell = std::find_if(split.Cells().begin(), split.Cells().end(),
                                 [&](const auto& c) { return c->Dat == next && c->Score > 0; });
  ASSERT_NE(cell, split.Cells().end());
  EXPECT_FALSE((*cell)->IsRunning);
  // One minute is 1/1440 of a day, so the clock stands just past the start. IsRunning was false
  // before, which ties the change to the tick.
  SetClock(next->Start + 1.0 / 1440);
  window.ClockTimerTick();
  EXPECT_TRUE((*cell)->IsRunning);
}

// A search starts by filling the search matrix and sending WM_QV_REFRESHMAIN. The window changes
// to the search view at once; the message, the end of the search and the return to the summary
// come when the data has been looked through.
TEST_F(MainWindowTest, ASearchWithoutMatchSaysSoAndReturnsToTheNormalView) {
  TfrmMain& window = MakeWindow();
  TSearchMatrix* search = window.MainTVD().GetSearchMatrix();
  // A text no demo broadcast contains.
  search->SearchText = "Zzyzx-Qwv";
  search->RangeFrom = DemoFirstDay;
  search->RangeTo = DemoFirstDay + 6;
  SendMessage(window.Handle(), WM_QV_REFRESHMAIN, 0, 0);
  EXPECT_EQ(window.ViewIndex(), vwSearch);
  ASSERT_TRUE(PumpUntil([&] { return !questions_.empty(); }));
  EXPECT_EQ(questions_.front(), "Keine Sendung entspricht Ihrer Suche.");
  // The matrix has to go before the next refresh, or that would be a search again.
  EXPECT_FALSE(window.MainTVD().HasSearchMatrix());
  // The view and its data are waited for together, since the view number alone does not mean that
  // the grid is filled.
  ASSERT_TRUE(PumpUntil([&] { return DataShown() && window.ViewIndex() == vwSummary; }));
  EXPECT_TRUE(window.Browser->SearchTerms.empty());
}

TEST_F(MainWindowTest, ASearchWithMatchesShowsThemWithTheirTerms) {
  TfrmMain& window = MakeWindow();
  // The title is taken from the demo data itself, so at least one broadcast must match whatever
  // the data holds.
  const std::string title = window.MainTVD().Records.front()->Title;
  TSearchMatrix* search = window.MainTVD().GetSearchMatrix();
  search->SearchText = title;
  search->RangeFrom = DemoFirstDay;
  search->RangeTo = DemoFirstDay + 6;
  SendMessage(window.Handle(), WM_QV_REFRESHMAIN, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return DataShown(); }));
  Settle();
  // The question list stays empty: the message about no match belongs to the empty result only.
  EXPECT_TRUE(questions_.empty());
  EXPECT_EQ(window.ViewIndex(), vwSearch);
  EXPECT_EQ(window.Browser->PageStyle(), TPageStyle::psSearch);
  // The search row in ViewRows has CalendarEnabled false, as the search brings its own dates.
  EXPECT_FALSE(window.ScrollCalendar->isEnabled());
  EXPECT_FALSE(window.Browser->SearchTerms.empty());
  SaveSnapshot(RenderWidget(window), "main_search");
  window.btnBack->click();
  EXPECT_EQ(window.ViewIndex(), vwSummary);
  // Leaving by the back button ends the search as well as the view.
  EXPECT_FALSE(window.MainTVD().HasSearchMatrix());
}

// The refresh needs three things at once: the summary view, the grid at the current time and a
// last refresh long enough ago. Each part of the test takes one of them away and expects
// LastRefresh to stay as it was.
TEST_F(MainWindowTest, TheSummaryRefreshesItselfOnlyAtTheCurrentTime) {
  TfrmMain& window = MakeWindow();
  const TDateTime stale = DemoFirstDay + 17 * Hour;
  window.SetLastRefresh(stale);
  // Edge 2 takes the grid away from the current time, so the tick must not pull the user back;
  // edge 4 returns to it.
  window.Browser->JumpToEdge(2);
  window.ClockTimerTick();
  EXPECT_EQ(window.LastRefresh(), stale);
  window.Browser->JumpToEdge(4);
  window.ClockTimerTick();
  EXPECT_GT(window.LastRefresh(), stale);
  // Not after less than three hours, nor in another view.
  window.SetLastRefresh(DemoFirstDay + 18 * Hour);
  window.ClockTimerTick();
  EXPECT_EQ(window.LastRefresh(), DemoFirstDay + 18 * Hour);
  window.SetView(vwTops);
  // The old stamp is set again after SetView, so only the view can be what holds the refresh back.
  window.SetLastRefresh(stale);
  window.ClockTimerTick();
  EXPECT_EQ(window.LastRefresh(), stale);
}

// Types digits as a user would and calls ApplyTypedNumber where the number timer would run out.
// The clock's display shows the number, and then an answer if no channel has it.
TEST_F(MainWindowTest, TypedNumbersPickAChannelOrSayWhereTheGroupEnds) {
  TfrmMain& window = MakeWindow();
  TChannel* target = channels_.GetChannel(3);
  user_.SetChannelNumber(target->ID, "1234");
  for (int key : {'1', '2', '3', '4'}) {
    int k = key;
    window.FormKeyDown(k, Qt::NoModifier);
    // The handler sets the key to 0 once it has used it, which keeps the digit from going on to
    // another control.
    EXPECT_EQ(k, 0);
  }
  // ApplyTypedNumber has not been called yet: the fourth digit picks the channel without waiting
  // for the timer.
  EXPECT_EQ(window.ChannelBox->CurrentChannel(), target);
  ASSERT_FALSE(broadcasts_.empty());
  EXPECT_EQ(broadcasts_.back().Name, "QuorvaneChannelSelect");
  // The broadcast to other programs carries the channel's Kanum, not the number the user typed.
  EXPECT_EQ(broadcasts_.back().WParam, static_cast<WPARAM>(target->Kanum));
  EXPECT_EQ(window.Clock->Lines().front(), " 1234    ");
  window.ApplyTypedNumber();  // the second expiry clears it
  EXPECT_TRUE(window.TypedNumber().empty());
  // A user number nobody has.
  for (int key : {'9', '9'}) {
    int k = key;
    window.FormKeyDown(k, Qt::NoModifier);
  }
  // Two digits could still be the start of a longer number, so 99 is looked up only when the time
  // is over.
  window.ApplyTypedNumber();
  EXPECT_EQ(window.TypedNumber(), "    ?");
  // The question mark is cleared by the next expiry, so the following digit starts a new number.
  window.ApplyTypedNumber();

  // Without user numbers, 7 in a group of five.
  user_.ClearChannelNumbers();
  window.boxGroups->setCurrentIndex(1);
  window.GroupChanged();
  int seven = '7';
  window.FormKeyDown(seven, Qt::NoModifier);
  EXPECT_EQ(window.Clock->Lines().front(), " 7...    ");
  // The user has 2000 milliseconds to type a further digit; the answer below stays for only 1000.
  EXPECT_EQ(window.NumberTimer().interval(), 2000);
  window.ApplyTypedNumber();
  // The group ends at 5, so the answer names the first number past it: 5 + 1 = 6.
  EXPECT_EQ(window.TypedNumber(), "< 6");
  EXPECT_EQ(window.Clock->Lines().front(), " < 6.    ");
  EXPECT_EQ(window.NumberTimer().interval(), 1000);
}

TEST_F(MainWindowTest, EdgeButtonsJumpAndTheFirstFollowsToday) {
  TfrmMain& window = MakeWindow();
  EXPECT_TRUE(window.FollowToday());
  // A jump to a fixed time of day ends following the current time, and the first edge button takes
  // it up again.
  window.btnEdge3->click();
  EXPECT_FALSE(window.FollowToday());
  EXPECT_EQ(window.Browser->JumpEdge(), 2);
  window.btnEdge1->click();
  EXPECT_TRUE(window.FollowToday());
  EXPECT_EQ(window.Browser->JumpEdge(), 4);
  // Without cell navigation the split button goes and the split view is off.
  user_.KeyboardNavigation = false;
  user_.SplitView = true;
  // The new settings take effect with the next view change. ComputeEdgeMask then drops emSplit, so
  // the 0x1E7 of this view becomes 0x167.
  window.SetView(vwTops);
  EXPECT_FALSE(window.btnEdgeSplitt->isVisible());
  // The user's setting is cleared too, not just the display, since the button to close the split
  // view is gone.
  EXPECT_FALSE(user_.SplitView);
}

TEST_F(MainWindowTest, ANarrowWindowHidesTheToolButtonsThatWouldPassItsEdge) {
  TfrmMain& window = MakeWindow();
  window.SetBounds(0, 0, 600, 500);
  // Lets the resize reach the window's layout before the positions are read.
  QApplication::processEvents();
  for (TSpeedButton97* button : {window.btnDownload, window.btnSearch, window.btnRemindList, window.btnPrint,
                                 window.btnOptions, window.btnRemindOnOff, window.btnHandOnOff,
                                 window.btnCalenderSwitch, window.btnGenreListOnOff})
    if (button->isVisible()) {
      // Hidden buttons are passed over, as their place does not matter; a visible one needs 3
      // pixels between its right side and the window's edge.
      EXPECT_LE(button->x() + button->width() + 3, window.width()) << button->objectName().toStdString();
    }
  // At least this button must be gone, which shows that 600 pixels really are too few and the loop
  // had something to test.
  EXPECT_FALSE(window.btnGenreListOnOff->isVisible());
}

TEST_F(MainWindowTest, TheMediaCentreEditionKeepsTheLeftColumnHidden) {
  TMainServices services = Services();
  services.Features.MediaCentre = true;
  TfrmMain& window = MakeWindow(services);
  // The edition changes the user's setting itself, and the column's controls follow from it.
  EXPECT_FALSE(user_.LeftPanelVisible);
  EXPECT_FALSE(window.ChannelBox->isVisible());
  EXPECT_FALSE(window.btnSummary->isVisible());
  EXPECT_NE(window.Caption().find(" "), std::string::npos);
}

TEST_F(MainWindowTest, TheMediaCentreEditionsSwitchesHideTheReminderAndGenreButtons) {
  TModifierTellmar edition;
  TMainServices services = Services();
  services.Features = MainFeaturesOf(&edition);
  TfrmMain& window = MakeWindow(services);
  // 1400 pixels leave enough room, so a button missing here is missing because of the edition's
  // switches and not for want of space; the visible download button confirms it.
  window.SetBounds(0, 0, 1400, 800);
  QApplication::processEvents();
  for (TSpeedButton97* button : {window.btnRemindList, window.btnRemindOnOff, window.btnGenreListOnOff})
    EXPECT_FALSE(button->isVisible()) << button->objectName().toStdString();
  EXPECT_TRUE(window.btnDownload->isVisible());
}

// The recorder manager may still keep the window open after the download question.
TEST_F(MainWindowTest, TheCloseQueryAsksAboutPendingRecorderTasks) {
  bool confirm = false;
  int asked = 0;
  TMainServices services = Services();
  // The callback reads confirm by reference, so the same window can be refused first and allowed
  // later.
  services.ConfirmClose = [&] {
    ++asked;
    return confirm;
  };
  TfrmMain& window = MakeWindow(services);
  EXPECT_FALSE(window.FormCloseQuery());
  confirm = true;
  EXPECT_TRUE(window.FormCloseQuery());
  // Each close query asks anew; an earlier answer is not remembered.
  EXPECT_EQ(asked, 2);
}

// The header strip draws a channel's head once the column comes into sight: what it shows, at
// first and after the grid scrolled sideways, is what the whole strip shows there.
TEST_F(MainWindowTest, TheHeaderStripShowsTheHeadsOfTheColumnsInSight) {
  TfrmMain& window = MakeWindow();
  Settle();
  RenderWidget(window);
  TBitmap whole;
  DrawTopBmp(*window.Browser, whole);
  // Cuts out the part of a strip that the scroll position brings into view. Both pictures are
  // brought to the same format first, because QImage also compares formats and equal pixels alone
  // would not do.
  const auto inSight = [&](const QImage& strip) {
    return strip.convertToFormat(QImage::Format_RGB32)
        .copy(window.Browser->HorzScrollBar().Position(), 0, window.scrExplain->width(), HeaderHeight);
  };
  // More than twice the visible width is needed so that the last stretch shares no column with the
  // first: with a width of 800 and a strip of 2000 the second position is 1200.
  ASSERT_GT(whole.Width(), 2 * window.scrExplain->width());
  EXPECT_EQ(inSight(window.imgTVExplain->pixmap().toImage()), inSight(whole.Image()));
  window.Browser->HorzScrollBar().SetPosition(whole.Width() - window.scrExplain->width());
  ASSERT_GT(window.Browser->HorzScrollBar().Position(), window.scrExplain->width());
  // Rendering brings the newly visible heads onto the strip; they were out of sight in the first
  // picture.
  RenderWidget(window);
  EXPECT_EQ(inSight(window.imgTVExplain->pixmap().toImage()), inSight(whole.Image()));
}

// The header strip's and the clock's mouse events reach their handlers.
TEST_F(MainWindowTest, HeaderStripClicksAndTheClocksDoubleClick) {
  TfrmMain& window = MakeWindow();
  Settle();
  // Starts at -1, which shows whether the handler was called at all.
  std::int32_t menuChannel = -1;
  std::vector<std::uint8_t> commands;
  window.OnHeaderMenu = [&](std::int32_t channelId, QPoint) { menuChannel = channelId; };
  window.OnCommand = [&](std::uint8_t command) { commands.push_back(command); };
  const auto mouse = [](QWidget* control, QEvent::Type type, Qt::MouseButton button, QPoint at) {
    QMouseEvent event(type, QPointF(at), control->mapToGlobal(QPointF(at)), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    QCoreApplication::sendEvent(control, &event);
  };
  QWidget* header = window.imgTVExplain;
  ASSERT_GT(header->width(), 0);
  const QPoint first(60, header->height() / 2);
  mouse(header, QEvent::MouseButtonRelease, Qt::RightButton, first);
  EXPECT_EQ(menuChannel, window.Browser->GetChannelIdAtX(first.x()));
  // The same wrong id on both sides would pass the line above, so 0 for no channel is ruled out.
  EXPECT_NE(menuChannel, 0);
  mouse(header, QEvent::MouseButtonDblClick, Qt::LeftButton, first);
  EXPECT_EQ(commands, std::vector<std::uint8_t>{TfrmMain::cmdChannelInfo});
  // The command has no channel with it; whoever carries it out asks HeaderChannelId for the one
  // clicked.
  EXPECT_EQ(window.HeaderChannelId(), menuChannel);
  mouse(window.Clock, QEvent::MouseButtonDblClick, Qt::LeftButton, {5, 5});
  // The double-click starts the countdown display, which runs for a number of clock ticks.
  EXPECT_GT(window.CountdownTicks(), 0);
}

TEST_F(MainWindowTest, TheLogoOpensTheGravitationToyOrTheNewsPage) {
  TfrmMain& window = MakeWindow();
  Settle();
  QString shown;
  QTimer closer;
  // LogoMouseDown does not return while its modal window is open, so this timer, running inside
  // that window's event loop, notes the title and closes it.
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      shown = modal->windowTitle();
      modal->close();
    }
  });
  closer.start(10);
  struct TCase {
    Qt::KeyboardModifiers keys;
    bool opens;
  };
  // Shift is needed together with Ctrl or Alt; neither Shift alone nor Ctrl with Alt opens the
  // toy.
  for (const TCase& c : std::vector<TCase>{{Qt::ShiftModifier | Qt::ControlModifier, true},
                                           {Qt::ShiftModifier | Qt::AltModifier, true},
                                           {Qt::ShiftModifier, false},
                                           {Qt::ControlModifier | Qt::AltModifier, false}}) {
    // Cleared for each case, or the title from an earlier one would remain where nothing opens.
    shown.clear();
    window.LogoMouseDown(Qt::RightButton, c.keys);
    EXPECT_EQ(shown, c.opens ? "Vuvuzerer  -  Simulierte Gravitationen" : "") << c.keys;
  }
  // None of the right-button presses may lead to the news page; the left button with Shift does.
  EXPECT_NE(window.ViewIndex(), vwNewsPage);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), window.imgLogo->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                    Qt::LeftButton, Qt::ShiftModifier);
  QCoreApplication::sendEvent(window.imgLogo, &press);
  EXPECT_EQ(window.ViewIndex(), vwNewsPage);
}

TEST_F(MainWindowTest, AProgramWithoutGroupsGetsTheDefaultGroupOfItsCountry) {
  TCountries countries;
  countries.BuildCountryTable();
  // The demo channels' own country is chosen, so the default group can take in all of them.
  countries.SelectCountry(channels_.GetChannel(0)->Country);
  // The groups are removed before the window is made, because it is the building of the window
  // that supplies the default one.
  channels_.ClearGroups();
  TMainServices services = Services();
  services.Countries = &countries;
  MakeWindow(services);
  ASSERT_EQ(channels_.GetGroups().size(), 1u);
  EXPECT_EQ(channels_.GetGroups().front().Channels->GetCount(), DemoChannels);
  // The new group is written to the user's settings too, where the test below expects no line at
  // all for existing groups.
  EXPECT_EQ(user_.ChannelGroupLines.size(), 1u);
  EXPECT_EQ(window_->boxGroups->count(), 1);
}

TEST_F(MainWindowTest, AProgramWithGroupsKeepsThem) {
  MakeWindow();
  Settle();
  EXPECT_EQ(channels_.GetGroups().size(), 2u);
  EXPECT_TRUE(user_.ChannelGroupLines.empty());
}

TEST_F(MainWindowTest, DetachingLetsGoOfEveryService) {
  TfrmMain& window = MakeWindow();
  // The split view is off, but its grid must let go of its services all the same.
  user_.SplitView = false;
  window.DetachServices();
  EXPECT_EQ(window.Browser->Data(), nullptr);
  EXPECT_EQ(window.BrowserSplitt->RemarkQueries(), nullptr);
  EXPECT_FALSE(window.isVisible());
  ProcessMessages();
  // Detaching asks for the autorun entry to be written once, by a posted message, hence the
  // processing just before.
  EXPECT_EQ(PostedCount(WM_QV_WRITEAUTORUN, AllOnesWParam), 1);
}

TEST_F(MainWindowTest, SpeaksChannelsDatesAndBroadcastsFromLevelTwoAndEscStops) {
  TFakeVoice* voice = nullptr;
  // The voice belongs to speech once it is returned; the pointer kept here serves only to read
  // what was spoken and is valid while speech lives.
  TSpeech speech([&voice] {
    auto made = std::make_unique<TFakeVoice>();
    made->Voices = {{"Anna", "Female"}};
    voice = made.get();
    return made;
  });
  speech.OnGetText = [this](std::int32_t Id) { return language_.GetText(Id); };
  speech.SetSpeaker(0);
  speech.Level = 2;
  TMainServices services = Services();
  services.Speech = &speech;
  TfrmMain& window = MakeWindow(services);
  TChannel* channel = channels_.GetChannel(2);

  // The same two actions run first at level 1, where they must stay silent, and then at level 2,
  // where both are spoken.
  user_.SpeechLevel = 1;
  window.ShowChannel(channel, nullptr);
  window.ScrollCalendar->OnClick(nullptr);
  EXPECT_TRUE(voice->Spoken.empty());

  user_.SpeechLevel = 2;
  window.ShowChannel(channel, nullptr);
  window.ScrollCalendar->GoToDate(false, DemoFirstDay);
  window.ScrollCalendar->OnClick(nullptr);
  // The date is spoken as "Heute." because the demo's first day is today on the fixture's clock.
  EXPECT_EQ(voice->Spoken, (std::vector<std::string>{channel->GetDisplayName(), "Heute."}));

  // The handler is a callback the window has to install; calling it unset would end the test run.
  ASSERT_TRUE(window.Browser->OnSpezialEntryClick);
  window.Browser->OnSpezialEntryClick(window.Browser, window.MainTVD().Records.front());
  EXPECT_TRUE(speech.TimerActive()) << "the broadcast waits its turn";

  int escape = VK_ESCAPE;
  window.FormKeyDown(escape, Qt::NoModifier);
  EXPECT_EQ(voice->Skips, 1);
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

// The planner is built without its data and only its NextReminderTime is written, so each case
// decides alone what the countdown has to show.
TEST_F(MainWindowTest, TheCountdownShowsTheTimeToThePlannersNextReminder) {
  TRemindScanner planner(nullptr);
  TMainServices services = Services();
  services.Planner = &planner;
  TfrmMain& window = MakeWindow(services);
  const struct {
    TDateTime next;
    std::string begins;
  } cases[] = {{UserClockNow() + 2.0 / 24 + 5.5 / 1440, "2"}, {0, " - - "}, {TRemindScanner::NoReminder, " - - "}};
  for (const auto& c : cases) {
    planner.Thread().NextReminderTime = c.next;
    // The double-click turns the countdown on and UpdateClock draws it, so the order cannot be
    // changed.
    window.ClockDblClick();
    window.UpdateClock();
    ASSERT_FALSE(window.Clock->Lines().empty());
    // rfind with start 0 can match only at the very beginning, which makes it a test for the
    // prefix; the minutes after it are left open.
    EXPECT_EQ(window.Clock->Lines()[0].rfind(c.begins, 0), 0u) << window.Clock->Lines()[0];
  }
}

}  // namespace
}  // namespace qv::test
