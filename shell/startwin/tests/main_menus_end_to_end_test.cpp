// The main window's menu entries on the whole program with demo data: each reaches the window
// or the outside program it stands for.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QMenu>
#include <QTimer>

#include <fstream>
#include <functional>
#include <string>
#include <typeinfo>

#include "foundation/listings/tvd.h"
#include "grid/browser/tv_browser.h"
#include "options/dialog/options_window.h"
#include "options/export/frm_word_export.h"
#include "options/print/frm_print.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/help_viewer.h"
#include "platform/gui/mail_client.h"
#include "platform/gui/message_pump.h"
#include "platform/gui/shell_open.h"
#include "recording/markdialogs/frm_fav_insert.h"
#include "recording/markdialogs/frm_set_remind_time.h"
#include "shell/detail/detail_window.h"
#include "shell/genres/frm_tv_art_sel.h"
#include "shell/nextview/next_view_list.h"
#include "shell/sequence/tests/start_profile.h"
#include "shell/sequence/window_cells.h"
#include "shell/services/global_services.h"
#include "shell/startwin/frm_start.h"
#include "ui/buttons/speed_button97.h"
#include "ui/channellist/channel_box.h"
#include "ui/window/frm_standard_win.h"

namespace qv {
namespace {

// What a modal window that came up while an entry ran was; it is cancelled at once.
class TModalWatch {
public:
  // Looks for a modal window every 20 ms. The timer also fires inside the event loop a modal
  // window runs, so the watch must exist before the entry is triggered: the trigger may not return
  // until the window is closed from here.
  TModalWatch() {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal) return;
      // Only the first window counts; one that follows it is closed but not recorded. typeid on
      // the dereferenced pointer gives the actual class, and the type_info object outlives the
      // window.
      if (!seen_) seen_ = &typeid(*modal);
      // The page is read before the window is cancelled below, and the check for a negative value
      // keeps the first page seen.
      if (auto* options = dynamic_cast<TfrmOptions*>(modal); options && optionsPage_ < 0)
        optionsPage_ = options->GetCurrentPageId();
      // A TfrmStandardWin is ended through its ModalResult, another dialog through reject(). A
      // modal widget of neither kind stays open and is met again on the next tick.
      if (auto* window = dynamic_cast<TfrmStandardWin*>(modal)) {
        window->ModalResult = mrCancel;
      } else if (auto* dialog = dynamic_cast<QDialog*>(modal)) {
        dialog->reject();
      }
    });
    timer_.start();
  }
  // The class of the first one (the window itself is gone by the time the entry returns).
  const std::type_info* Seen() const { return seen_; }
  // Stays -1 as long as no options window has come up.
  int OptionsPage() const { return optionsPage_; }

private:
  // The callback captures this; as a member the timer goes with the watch, so no tick can reach a
  // destroyed one.
  QTimer timer_;
  const std::type_info* seen_ = nullptr;
  int optionsPage_ = -1;
};

// Sets up a profile of its own and puts fakes in place of the shell, the mail client and the help
// viewer, so the tests can count what reached the outside. The start window is left to each test,
// which first writes the settings it needs.
class MainMenusEndToEndTest : public ::testing::Test {
protected:
  MainMenusEndToEndTest() {
    TestApplication();
    // copy_file throws when the target already exists, so the profile's program folder must not
    // hold this library yet.
    std::filesystem::copy_file(QV_STRUCT_KV_PATH, profile.Program() + "/Struct_KV.so");
  }
  // The body runs before the members are destroyed, so views a test left open are freed while the
  // profile and the fakes still exist.
  ~MainMenusEndToEndTest() override { FreeAllNextViews(); }

  // Used as a polling condition from the very start, so the null check on MainWindow has to come
  // first. The grid counts as ready once it has records, no update lock and an active entry for
  // the menu to act on.
  static bool MainGridSettled() {
    return MainWindow && MainWindow->isVisible() && MainWindow->MainTVD().GetCount() > 0 &&
           !MainWindow->Browser->UpdateLock() && MainWindow->Browser->GetActiveDat() != nullptr;
  }

  // The order matters: each fake is declared before the ScopedService that refers to it, so on
  // destruction the service is taken back before its fake goes.
  TStartProfile profile;
  TQtMessagePump pump;
  TFakeShellOpen shell;
  ScopedService<TShellOpen> useShell{shell};
  TFakeMailClient mail;
  ScopedService<TMailClient> useMail{mail};
  TFakeHelpViewer help;
  ScopedService<THelpViewer> useHelp{help};
};

template <typename TWindow>
bool Is(const std::type_info* Seen) {
  // Compares the exact class, so a derived window does not match. Null, meaning no modal window
  // yet, gives false and lets the caller go on polling.
  return Seen && *Seen == typeid(TWindow);
}

// Goes through a table of entries: pop the menu up, trigger the action, wait for its effect. The
// rows share the fakes and the view list, so they form one sequence and not independent cases.
TEST_F(MainMenusEndToEndTest, EveryPopupEntryReachesItsWindow) {
  profile.WriteSettings(1, "standard.qvrskin", [](TUser& user) { user.KeyboardNavigation = true; });
  TfrmStart start;
  ASSERT_TRUE(ProcessEventsUntil(MainGridSettled));
  TfrmMain& main = *MainWindow;
  // Each address holds a word its row looks for in the opened link: imdb, ofdb or search.example.
  GlobalBrandpack->FilmSearchUrl1 = "https://www.imdb.de";
  GlobalBrandpack->FilmSearchUrl2 = "https://www.ofdb.de";
  GlobalBrandpack->WebSearchUrl = "https://search.example/?q={SearchTitle}";
  const TMainMenus& m = main.Menus;
  const QPoint at = main.mapToGlobal(QPoint(300, 300));
  const auto grid = [&] { main.mnuBrowserPopup(*main.Browser, at); };
  const auto header = [&] {
    const QPoint x(60, main.imgTVExplain->height() / 2);
    main.HeaderMouseUp(x.x(), at);
  };
  const auto list = [&] {
    main.ChannelBox->SelectChannel(static_cast<TChannel*>(GlobalChannelSetup->GetCurrentGroup()->GetObject(0)), false);
    main.mnuChooseleftPopup(at);
  };
  const auto web = [&] { main.mnuHTMLPopup(at); };
  // Marks the first three records directly; the popShowSel row then expects a view with exactly 3
  // records of its own.
  const auto markThree = [&] {
    for (std::size_t i = 0; i < 3; ++i) main.MainTVD().Records[i]->Marked = true;
  };

  // PopUp brings up the menu that holds Action, and Opened is asked repeatedly until it sees the
  // effect or the wait runs out.
  struct TRow {
    const char* Entry;
    std::function<void()> PopUp;
    QAction* Action;
    std::function<bool(const TModalWatch&)> Opened;
  };
  // The channels' page opens its own configuration without the options window, which runs
  // all the same.
  constexpr std::uint8_t NotRun = 99;
  // A row sets LastOptionsPage to 99 before its popup; any other value afterwards shows that a
  // page has run.
  const auto channelsPage = [](const TModalWatch&) { return LastOptionsPage != NotRun; };
  // Taken before the first row, so the view rows can expect one and then two more than this.
  const std::size_t views = NextViewList.size();
  // The counts build on each other: the links opened go 1, 2, 3, the help requests 1 and, in the
  // last row, 2. A row added, removed or moved among these shifts the numbers of the later ones.
  const TRow rows[] = {
      {"popShowDetail", grid, m.popShowDetail, [](auto&) { return DetailWindow && DetailWindow->isVisible(); }},
      {"popFavoriteDef", grid, m.popFavoriteDef, [](auto& w) { return Is<TfrmFavInsert>(w.Seen()); }},
      {"popRemind", grid, m.popRemind, [](auto& w) { return Is<TfrmSetRemindTime>(w.Seen()); }},
      {"mnuNextView", grid, m.mnuNextView, [&](auto&) { return NextViewList.size() == views + 1; }},
      {"popShowSel", [&] { markThree(); grid(); }, m.popShowSel,
       [&](auto&) { return NextViewList.size() == views + 2 && NextViewList.back()->OwnData().GetCount() == 3; }},
      {"popPrint", grid, m.popPrint, [](auto& w) { return Is<TfrmPrint>(w.Seen()); }},
      {"popWordExp", grid, m.popWordExp, [](auto& w) { return Is<TfrmWordExport>(w.Seen()); }},
      {"popMultipleAddFav", grid, m.popMultipleAddFav, [](auto& w) { return Is<TfrmFavInsert>(w.Seen()); }},
      {"popCopy", grid, m.popCopy, [](auto&) { return !QApplication::clipboard()->text().isEmpty(); }},
      {"popMail", grid, m.popMail, [&](auto&) { return mail.Sent.size() == 1; }},
      {"popSearchIMDb", grid, m.popSearchIMDb,
       [&](auto&) { return shell.opened.size() == 1 && shell.opened[0].find("imdb") != std::string::npos; }},
      {"popSearchGoogle", grid, m.popSearchGoogle,
       [&](auto&) { return shell.opened.size() == 2 && shell.opened[1].find("search.example") != std::string::npos; }},
      {"popSearchOFDB", grid, m.popSearchOFDB,
       [&](auto&) { return shell.opened.size() == 3 && shell.opened[2].find("ofdb") != std::string::npos; }},
      {"mnuShowGenres", grid, m.mnuShowGenres, [](auto&) { return GenreSelectWindow && GenreSelectWindow->isVisible(); }},
      {"popHelp", grid, m.popHelp, [&](auto&) { return help.requests.size() == 1; }},
      {"popOptions", grid, m.popOptions, [](auto& w) { return Is<TfrmOptions>(w.Seen()) && w.OptionsPage() == 4; }},
      {"popChannelInfo", header, m.popChannelInfo, [](auto&) { return ChannelInfoWindow && ChannelInfoWindow->isVisible(); }},
      {"popSort", [&] { LastOptionsPage = NotRun; header(); }, m.popSort, channelsPage},
      {"popChannelInfo2", [&] { ChannelInfoWindow.reset(); list(); }, m.popChannelInfo2,
       [](auto&) { return ChannelInfoWindow && ChannelInfoWindow->isVisible(); }},
      {"popSortChannels", [&] { LastOptionsPage = NotRun; list(); }, m.popSortChannels, channelsPage},
      {"popHelpDir", web, m.popHelpDir, [&](auto&) { return help.requests.size() == 2; }},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Entry);
    row.PopUp();
    // The popup is only needed for preparing the entries. A row does not name its menu, so all
    // four are hidden before the action is triggered directly.
    for (QMenu* menu : {m.mnuBrowser, m.mnuChannels, m.mnuChooseleft, m.mnuHTML}) menu->hide();
    // Ends the test instead of going on, because later rows count on the effects of this one.
    ASSERT_TRUE(row.Action->isVisible() && row.Action->isEnabled());
    // A new watch for each row, so the first window seen belongs to this entry.
    TModalWatch watch;
    row.Action->trigger();
    EXPECT_TRUE(ProcessEventsUntil([&] { return row.Opened(watch); }));
    // A modal window still up here would block the rows that follow.
    EXPECT_FALSE(QApplication::activeModalWidget());
  }

  // The header channel's web links follow the menu's own entries.
  header();
  m.mnuChannels->hide();
  const std::int32_t kanum = GlobalChannelSetup->GetKanumOf(main.HeaderChannelId());
  // The stream is a temporary: it is flushed and closed at the end of this statement, before
  // Load() reads the file.
  std::ofstream(GlobalExtensions->FileName) << "<extensions><channels><" << TExtensions::ChannelElementName(kanum)
                                            << "><join type=\"url\" display=\"Mediathek\">https://media.example/"
                                            << "</join></" << TExtensions::ChannelElementName(kanum)
                                            << "></channels></extensions>\n";
  ASSERT_TRUE(GlobalExtensions->Load());
  // Popped up a second time so that the menu is built with the links just loaded; the new link is
  // then its last action.
  header();
  m.mnuChannels->hide();
  QAction* link = m.mnuChannels->actions().back();
  EXPECT_EQ(link->text().toStdString(), "Mediathek");
  // Drops the three search links, so the comparison below sees this link alone.
  shell.opened.clear();
  link->trigger();
  EXPECT_EQ(shell.opened, std::vector<std::string>{"https://media.example/"});
}

// The options from the grid's menu: Cancel leaves the grids as they were, OK hands them the
// settings.
TEST_F(MainMenusEndToEndTest, CancelledOptionsChangeNothing) {
  profile.WriteSettings();
  TfrmStart start;
  ASSERT_TRUE(ProcessEventsUntil([] { return MainWindow && MainWindow->isVisible(); }));
  const bool before = BrowserDataSet->DisplayOption;
  // Only the settings change here, the grid's data set does not. Starting from false, it must
  // still be false after Cancel and turn true after OK.
  GlobalSettings->DisplayOption = !before;
  // The click is queued before the trigger, since the trigger returns only when the window has
  // closed; the timer fires within the window's own event loop.
  const auto run = [](bool ok) {
    QTimer::singleShot(0, [ok] {
      auto* window = dynamic_cast<TfrmOptions*>(QApplication::activeModalWidget());
      ASSERT_NE(window, nullptr);
      ok ? window->btnOK->click() : window->btnCancel->click();
    });
    MainWindow->Menus.popOptions->trigger();
  };
  run(false);
  EXPECT_FALSE(OptionsWindow) << "the window is freed";
  EXPECT_EQ(BrowserDataSet->DisplayOption, before);
  // Nothing is set again in between, so the two runs differ only in the button pressed.
  run(true);
  EXPECT_EQ(BrowserDataSet->DisplayOption, !before);
}

}  // namespace
}  // namespace qv
