// The search road through the main window: the search button, the search window's start, the
// results in the search view, a search without results and the way back.
#include <gtest/gtest.h>

#include "download/inventory/file_control.h"
#include "foundation/files/global_paths.h"
#include "platform/core/tests/scoped_environment.h"
#include "platform/core/tests/temp_folder.h"
#include "shell/mainwin/tests/main_fixture.h"
#include "shell/search/search_range.h"
#include "shell/search/search_window.h"
#include "ui/buttons/speed_button97.h"
#include "ui/calendar/scroll_calendar.h"
#include "ui/controls/enh_combo_box.h"

namespace qv::test {
namespace {

// Adds to the main window fixture what a search needs: scanned programme files, a registry root in
// a temporary folder and the global registry key.
class MainSearchTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    env_.Set("QUORVANE_REGISTRY_ROOT", registry_.Path());
    GlobalRegistryKey = "\\Software\\Ostrel-Systems\\Quorvane";
    files_.DataFolder = folder_.path().toStdString() + "/TVData";
    // DataFolder must be set before the scan. If no first day is found, the assertion ends the
    // setup and the test body is not run.
    files_.ScanVdFiles();
    ASSERT_GT(files_.VdFirstDay, 0);
  }
  TMainServices SearchServices() {
    TMainServices services = Services();
    services.Files = &files_;
    return services;
  }
  void TearDown() override {
    // The search window is global and points at the main window's data, so it is freed before the
    // base class tears down. The global key is cleared for the tests that follow.
    FreeSearchWindow();
    GlobalRegistryKey.clear();
    MainWindowTest::TearDown();
  }

  // Returns once the search is started, so callers must pump messages until results or a question
  // arrive. The reference is dead as soon as the window is freed, for instance by the back button.
  TfrmSearch& Search(const std::string& text) {
    window_->btnSearch->click();
    EXPECT_TRUE(SearchWindow && SearchWindow->isVisible());
    SearchWindow->ediSearch->setEditText(QString::fromStdString(text));
    SearchWindow->boxTime->setCurrentIndex(srAllData);
    SearchWindow->btnGoStop->click();
    return *SearchWindow;
  }

  TFileControl files_;
  TempFolder registry_;
  ScopedEnvironment env_;
};

TEST_F(MainSearchTest, TheResultsShowInTheSearchViewAndBackFreesTheWindow) {
  MakeWindow(SearchServices());
  Settle();
  TfrmSearch& search = Search("Tatort");
  EXPECT_EQ(search.Data(), &window_->MainTVD());
  ASSERT_TRUE(PumpUntil([&] { return window_->ViewIndex() == vwSearch && DataShown(); }));
  Settle();
  const TVD& data = window_->MainTVD();
  // Without this check an empty result would pass the loop below, which then has nothing to
  // compare.
  ASSERT_GT(data.GetCount(), 0);
  for (const TTVDat* dat : data.Records) ASSERT_NE(dat->Title.find("Tatort"), std::string::npos) << dat->Title;
  EXPECT_EQ(window_->Browser->SearchTerms, std::vector<std::string>{"Tatort"});
  EXPECT_FALSE(window_->ScrollCalendar->isEnabled());
  EXPECT_TRUE(SearchWindow->isVisible()) << "the window stays unless the search asks to close it";
  EXPECT_EQ(search.btnGoStop->Caption(), "&Suchen");
  SaveSnapshot(RenderWidget(*window_), "main_search_results");
  SaveSnapshot(RenderWidget(search), "search_on_demo_data");

  window_->btnBack->click();
  EXPECT_FALSE(SearchWindow) << "leaving the results frees the search window";
  EXPECT_FALSE(window_->MainTVD().HasSearchMatrix());
  ASSERT_TRUE(PumpUntil([&] { return window_->ViewIndex() == vwSummary && DataShown(); }));
}

TEST_F(MainSearchTest, ASearchWithoutResultsAsksAndShowsTheWindowAgain) {
  MakeWindow(SearchServices());
  Settle();
  TfrmSearch& search = Search("Zzyzxwq");
  // The fixture collects questions in a list instead of showing them, so a filled list is the sign
  // that the search has ended.
  ASSERT_TRUE(PumpUntil([&] { return !questions_.empty(); }));
  EXPECT_EQ(questions_.front(), "Keine Sendung entspricht Ihrer Suche.");
  EXPECT_TRUE(search.isVisible());
  EXPECT_FALSE(window_->MainTVD().HasSearchMatrix());
  ASSERT_TRUE(PumpUntil([&] { return window_->ViewIndex() != vwSearch && DataShown(); }));
}

TEST_F(MainSearchTest, ASearchThatAsksForItClosesTheWindowWithItsResults) {
  MakeWindow(SearchServices());
  Settle();
  // Opened directly and not through the button, because the last argument asks the window to close
  // once results are there.
  ShowSearchWindowWithText({&user_, &files_, window_->Handle(), GlobalRegistryKey}, &window_->MainTVD(), "Tatort",
                           true);
  SearchWindow->boxTime->setCurrentIndex(srAllData);
  SearchWindow->btnGoStop->click();
  ASSERT_TRUE(PumpUntil([&] { return window_->ViewIndex() == vwSearch && DataShown(); }));
  Settle();
  // Closed means hidden here: the object still exists and the pointer stays valid, unlike after
  // the back button.
  EXPECT_FALSE(SearchWindow->isVisible());
}

}  // namespace
}  // namespace qv::test
