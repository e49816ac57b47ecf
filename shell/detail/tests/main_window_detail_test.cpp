// The road a user takes: Enter on a broadcast of the main window's grid opens the detail window.
#include "grid/browser/tv_browser.h"
#include "platform/gui/virtual_key.h"
#include "shell/detail/detail_window.h"
#include "shell/mainwin/tests/main_fixture.h"
#include "ui/buttons/speed_button97.h"

namespace qv::test {
namespace {

class MainWindowDetailTest : public MainWindowTest {
protected:
  void TearDown() override {
    FreeDetailWindow();
    MainWindowTest::TearDown();
  }
};

TEST_F(MainWindowDetailTest, EnterOnAGridCellOpensTheDetailWindow) {
  TfrmMain& window = MakeWindow();
  window.Browser->NavigateByKey(VK_DOWN);
  TTVDat* cell = window.Browser->GetNavCellDat();
  ASSERT_NE(cell, nullptr);
  int enter = VK_RETURN;
  window.FormKeyDown(enter, Qt::NoModifier);
  ASSERT_TRUE(DetailWindow);
  TfrmDetail& detail = *DetailWindow;
  EXPECT_TRUE(detail.isVisible());
  EXPECT_EQ(detail.Cast()->Title, cell->Title);
  EXPECT_EQ(detail.Cast()->Start, cell->Start);
  EXPECT_EQ(detail.SourceData(), &window.MainTVD());
  EXPECT_TRUE(detail.btnFindRepeat->isEnabled());
  PumpUntil([&] { return !detail.Browser->UpdateLock(); });
  for (int i = 0; i < 3; ++i) {
    ProcessMessages();
    QApplication::processEvents();
  }
  SaveSnapshot(RenderWidget(detail), "detail_from_main_window");

  // A second Enter on another broadcast reuses the window.
  window.Browser->NavigateByKey(VK_DOWN);
  window.FormKeyDown(enter, Qt::NoModifier);
  EXPECT_EQ(DetailWindow.get(), &detail);
  EXPECT_EQ(detail.Cast()->Title, window.Browser->GetNavCellDat()->Title);
  EXPECT_EQ(detail.OwnData().GetCount(), 1);

  // The main window goes first: the detail window's repeat search lets go of its data.
  window_.reset();
  EXPECT_EQ(detail.SourceData(), nullptr);
  EXPECT_FALSE(detail.btnFindRepeat->isEnabled());
}

}  // namespace
}  // namespace qv::test
