// The postal download from the dialog through a real download run against the data server: the
// run takes the dialog's request, fetches the postal file, tells the dialog, which fills its
// tree from the new file; the chosen line-up then becomes the user's groups.
#include <gtest/gtest.h>

#include <cmath>

#include "download/run/tests/loopback_fixture.h"
#include "options/headend/download_request.h"
#include "options/headend/frm_headend_sel.h"
#include "options/postal/postal_writer.h"
#include "platform/gui/gui_test_harness.h"
#include "ui/buttons/speed_button97.h"
#include "ui/controls/mask_edit.h"
#include "ui/window/tests/standard_look.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Joins the dialog to a real run through a hidden window that takes the start and closing
// messages. The window's handler moves the waiting request into the fixture, which keeps it alive
// for the run, and releases DownloadSettings when the run closes.
class HeadEndDownloadTest : public testing::LoopbackRun {
protected:
  HeadEndDownloadTest() {
    TestApplication();
    UseStandardSkin(skin_);
    EXPECT_TRUE(UseShippedLanguage(language_));
    // The start window's part: the next download window takes the waiting request, and the
    // run's end has the line-up files scanned before the requester hears of it.
    start_ = AllocateHWnd([this](UINT msg, WPARAM wParam, LPARAM lParam) {
      // A start that comes while a run is under way is ignored, so request_ is not overwritten
      // beneath it.
      if (msg == WM_QV_STARTDOWNLOAD && !DownloadSettings) {
        if (RequestedDownload) request_ = std::move(*RequestedDownload);
        RequestedDownload.reset();
        request_.Background = wParam == 1;
        DownloadSettings = &request_;
        TDownloadServices services = Services();
        services.StartWindow = start_;
        run_ = std::make_unique<TDownloadRun>(services, nullptr);
        run_->TransferTimeout = 10000;
        // A fixed value in place of chance makes each run take the same course.
        run_->Random = [](int) { return 1; };
        run_->StartDownloadRun(lParam == 1, &request_);
      }
      if (msg == WM_QV_DOWNLOADCLOSING) {
        inventory_.ScanLineFiles();
        // Cleared at the closing message, so that a later start is accepted again.
        DownloadSettings = nullptr;
        ++closings_;
      }
      return LRESULT{0};
    });
  }
  ~HeadEndDownloadTest() override {
    // Points into this fixture, so it must not outlive it, even when a test ends before its run
    // has closed.
    DownloadSettings = nullptr;
    RequestedDownload.reset();
    DeallocateHWnd(start_);
    WindowServices() = {};
  }

  TSkinNew skin_;
  TLanguage language_;
  HWND start_ = 0;
  int closings_ = 0;
};

TEST_F(HeadEndDownloadTest, DownloadedPostalFilesRefillTheTreeAndTheChoiceBecomesTheGroups) {
  const int today = static_cast<int>(std::trunc(UserClockNow()));
  const std::string served = Path("server/data");
  fs::create_directories(served);
  // The code 12345 typed below is looked up in group 24, so this is the file the dialog asks for.
  const TPostalBytes file = MakeDemoPostalFile({.Group = 24, .Channels = Channels, .HeadEnds = 3});
  // The temporary stream is closed at the end of the statement, so the file is complete before the
  // server is set up.
  std::ofstream(served + "/" + PostalFileName(24, today), std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  AddServer(Serve("server"), 1);

  std::vector<std::vector<std::string>> positions;
  TfrmHeadendSel dialog({&user_, &channels_, &inventory_,
                         [&](const std::vector<std::string>* lines) { positions.push_back(*lines); }, start_});
  dialog.show();
  dialog.boxZIP->SetEditText("12345");
  // Nothing has been fetched yet: the single line is the text for a code without head-ends, and
  // the download has to replace it.
  ASSERT_EQ(dialog.view->topLevelItemCount(), 1);
  EXPECT_EQ(dialog.view->topLevelItem(0)->text(0).toStdString(), language_.GetText(114140220));

  dialog.btnUpdate->click();
  // Waits for both the run's closing and the refilled tree. More than one top-level item tells the
  // new tree from the single line before.
  ASSERT_TRUE(PumpUntil([&] { return closings_ > 0 && dialog.view->topLevelItemCount() > 1; }));
  EXPECT_EQ(LocalFiles("local/Lines"), (std::vector<std::string>{PostalFileName(24, today)}));
  EXPECT_TRUE(LocalFiles("local/TVData").empty()) << "a postal download fetches line-up files only";
  EXPECT_EQ(dialog.view->topLevelItem(0)->text(0).toStdString(), language_.GetText(114740010));
  EXPECT_NE(dialog.labUpdate->text().toStdString(), language_.GetText(114140240)) << "the run's states are shown";

  QTreeWidgetItem* choice = dialog.view->topLevelItem(0)->child(0);
  dialog.view->setCurrentItem(choice);
  ASSERT_TRUE(dialog.btnApply->isEnabled());
  const THeadEnd* headEnd = dialog.SelectedHeadEnd;
  ASSERT_NE(headEnd, nullptr);
  // Read before storing, to compare with the group afterwards.
  const int carried = headEnd->EntryCount(dialog.NewLineupKind);
  dialog.StoreSelection(user_, channels_);
  EXPECT_EQ(user_.DownloadValue124, 12345);
  EXPECT_EQ(user_.DownloadValue123, headEnd->Id);
  ASSERT_EQ(channels_.GetGroups().size(), 1u);
  // Equal counts mean that no entry was left out as unknown or repeated; a single group also means
  // there were at most 81.
  EXPECT_EQ(channels_.GetGroups()[0].Channels->GetCount(), carried);
  std::vector<std::string> lines;
  // Saving the live groups again must give the stored lines, which shows that the settings and the
  // channel set-up agree.
  channels_.SaveGroups(lines);
  EXPECT_EQ(user_.ChannelGroupLines, lines);
  ASSERT_EQ(positions.size(), 1u);
}

}  // namespace
}  // namespace qv
