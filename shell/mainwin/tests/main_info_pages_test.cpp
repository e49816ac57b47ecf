/*
 * Checks the pages that the main window shows in place of an empty grid, built from scripts in a
 * brand pack. SetUp fills the pack from the demo description, and PackServices adds it to the base
 * fixture's services. A test then brings about an empty state, by the clock or by the view, and
 * pumps until the page is up. Links are clicked with a synthetic mouse event, and the effect is
 * read from the posted messages, the command link or the fake help viewer and shell opener.
 */
#include <QMouseEvent>

#include <fstream>

#include "download/inventory/brandpack.h"
#include "platform/core/program_messages.h"
#include "platform/gui/help_viewer.h"
#include "platform/gui/shell_open.h"
#include "shell/mainwin/frm_main.h"
#include "shell/mainwin/tests/main_fixture.h"
#include "shell/pagescript/script_manager.h"
#include "ui/buttons/transp_label.h"
#include "ui/controls/hyperlink_label.h"
#include "ui/window/window_services.h"

namespace qv::test {
namespace {

// The values of one key in the demo brand pack's description of its pages.
std::vector<std::string> DemoPackLines(const std::string& key) {
  // A file that cannot be opened yields no lines and so an empty result.
  std::ifstream in(QV_DEMO_PAGES);
  std::vector<std::string> values;
  for (std::string line; std::getline(in, line);)
    if (line.starts_with(key + "=")) values.push_back(line.substr(key.size() + 1));
  return values;
}

void ClickLink(THyperlinkLabel& link) {
  // The release alone is sent, without a press before it. The point lies inside the link, and
  // sendEvent returns after the handling, so callers can check the effect directly.
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), link.mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&link, &release);
}

class MainInfoPagesTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    language_.ProductTitle = [] { return std::string("Quorvane"); };
    pack_.NoDataScript = DemoPackLines("NoDataScript");
    pack_.RemarksScript = DemoPackLines("RemarksScript");
    // at(0) throws when the description has no such line, which stops the test during its set-up.
    pack_.ProductUrl = DemoPackLines("ProductUrl").at(0);
    // Not a web address on purpose: the first test expects this link to open nothing.
    pack_.ForumUrl = "mailto:forum@quorvane.de";
    WindowServices().HelpFile = "/opt/qv/help/Quorvane.chm";
  }

  TMainServices PackServices() {
    TMainServices services = Services();
    services.Brandpack = &pack_;
    return services;
  }

  bool PageShown(const char* name) const {
    return window_->PageScript->CurrentPageName() == name && window_->pnlInfo->isVisible();
  }

  // Needs an open page that holds the name; the failure text tells which name was missing.
  THyperlinkLabel& Link(const char* name) const {
    THyperlinkLabel* link = window_->PageScript->FindHyperlink(name);
    EXPECT_NE(link, nullptr) << name;
    return *link;
  }

  TBrandpack pack_;
  TFakeHelpViewer viewer_;
  // Declared after viewer_, so the viewer is uninstalled before it is destroyed.
  ScopedService<THelpViewer> installed_{viewer_};
};

TEST_F(MainInfoPagesTest, WithoutDataTheBrandPacksPageLinksToTheDownloadTheHelpAndTheWeb) {
  // A month after the demo week: nothing to show.
  SetClock(DemoFirstDay + 30 + 20.5 * Hour);
  // MakeWindow would wait for data in the grid and fail here, so the window is built by hand.
  window_ = std::make_unique<TfrmMain>(PackServices());
  window_->SetBounds(0, 0, 1200, 800);
  window_->show();
  ASSERT_TRUE(PumpUntil([&] { return window_->EmptyState() == esNoData && PageShown("NoData"); }));
  const TTranspLabel* title = window_->PageScript->FindLabel("labTitle");
  EXPECT_EQ(title->Caption(), "Noch keine Programmdaten");
  EXPECT_EQ(title->pos(), QPoint(60, 50));
  EXPECT_EQ(Link("urlDownload").Caption(), "Programmdaten jetzt laden");
  EXPECT_EQ(Link("urlQVr").Caption(), "Zur Homepage von Quorvane");
  SaveSnapshot(RenderWidget(*window_), "main_no_data");

  // The window may have asked for a download by itself already, so the click is measured as a
  // difference.
  const int downloads = PostedCount(WM_QV_STARTDOWNLOAD, 0);
  ClickLink(Link("urlDownload"));
  ProcessMessages();
  EXPECT_EQ(PostedCount(WM_QV_STARTDOWNLOAD, 0), downloads + 1);
  EXPECT_EQ(Link("urlDownload").Font().Color, skin_.ColURLPressed);

  ClickLink(Link("urlHelpDownload"));
  ClickLink(Link("urlHelp"));
  ASSERT_EQ(viewer_.requests.size(), 2u);
  // A help topic is addressed as the file, then "::/" and the page; the plain file name goes with
  // the table of contents.
  EXPECT_EQ(viewer_.requests[0].fileName, "/opt/qv/help/Quorvane.chm::/Help_Download.htm");
  EXPECT_EQ(viewer_.requests[0].command, HH_DISPLAY_TOPIC);
  EXPECT_EQ(viewer_.requests[1].fileName, "/opt/qv/help/Quorvane.chm");
  EXPECT_EQ(viewer_.requests[1].command, HH_DISPLAY_TOC);

  // The brand pack's addresses: a web address is the link, anything else opens nothing; the
  // links to the window's commands open nothing either.
  TFakeShellOpen opener;
  ScopedService<TShellOpen> openerInstalled(opener);
  // Four clicks, one address opened: the download and help links go through the window's own
  // commands.
  for (const char* name : {"urlQVr", "urlForum", "urlDownload", "urlHelp"}) ClickLink(Link(name));
  EXPECT_EQ(opener.opened, std::vector<std::string>{pack_.ProductUrl});
  EXPECT_EQ(Link("urlQVr").Font().Color, skin_.ColURLPressed);
  EXPECT_FALSE(Link("urlForum").UseAsHyperlink());
}

TEST_F(MainInfoPagesTest, WithoutFavouritesTheBrandPacksPageLeadsToTheMarksList) {
  TfrmMain& window = MakeWindow(PackServices());
  std::vector<std::uint8_t> commands;
  window.OnCommand = [&](std::uint8_t command) { commands.push_back(command); };
  window.SetView(vwFavorites);
  // The page need not be up when SetView returns, so the test pumps until it is.
  ASSERT_TRUE(PumpUntil([&] { return PageShown("NoFavorites"); }));
  EXPECT_EQ(window.PageScript->FindLabel("labTitle")->Caption(), "Noch keine Favoriten");
  SaveSnapshot(RenderWidget(window), "main_no_favorites");
  ClickLink(Link("urlGoRemarks"));
  EXPECT_EQ(commands, std::vector<std::uint8_t>{TfrmMain::cmdRemarkList});

  // Data and a view with it close the pages.
  window.SetView(vwSummary);
  // Closing is expected at once, without pumping in between.
  EXPECT_FALSE(window.pnlInfo->isVisible());
  EXPECT_TRUE(window.PageScript->AllPages().empty());

  // At the shutdown the pages go before the skin and the language, and a late page message
  // finds nothing to show.
  window.SetView(vwFavorites);
  ASSERT_TRUE(PumpUntil([&] { return PageShown("NoFavorites"); }));
  window.DetachServices();
  EXPECT_TRUE(window.PageScript->AllPages().empty());
  // SendMessage runs the handler before it returns; index -1 then means that no page is current.
  SendMessage(window.Handle(), WM_QV_SCRIPTPAGE, 1, 0);
  EXPECT_EQ(window.PageScript->CurrentPageIndex(), -1);
}

TEST_F(MainInfoPagesTest, APackWithoutAPageForTheStateLeavesThePanelClosed) {
  // The pack keeps its page for missing data but loses the one for favourites. The state is still
  // reported as esNoFavorites; just no page is made for it.
  pack_.RemarksScript.clear();
  TfrmMain& window = MakeWindow(PackServices());
  window.SetView(vwFavorites);
  ASSERT_TRUE(PumpUntil([&] { return !window.pnlInfo->isVisible(); }));
  EXPECT_EQ(window.EmptyState(), esNoFavorites);
  EXPECT_TRUE(window.PageScript->AllPages().empty());
}

}  // namespace
}  // namespace qv::test
