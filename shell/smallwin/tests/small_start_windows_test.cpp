/*
 * Takes one owner object through making, reusing and freeing both windows, and compares pointers
 * to tell a kept window from a new one.
 */
#include "shell/smallwin/small_start_windows.h"

#include "download/editions/modifier.h"
#include "shell/smallwin/frm_new_version_info.h"
#include "shell/smallwin/frm_wait_load.h"
#include "small_window_fixture.h"

namespace qv {
namespace {

using SmallStartWindowsTest = SmallWindowTest;

TEST_F(SmallStartWindowsTest, CommandsMakeShowAndFreeTheWindows) {
  TModifier edition;
  TSmallStartWindows windows(nullptr, startWindow);
  // Without a brand pack the notice must still start.
  const TSmallWindowServices services{&language, nullptr, &edition, true};

  windows.WaitWindow(1, services);
  TfrmWaitLoad* wait = windows.Wait();
  ASSERT_NE(wait, nullptr);
  EXPECT_TRUE(wait->isVisible());
  windows.WaitWindow(1, services);
  EXPECT_EQ(windows.Wait(), wait);
  windows.WaitWindow(0, services);
  EXPECT_EQ(windows.Wait(), nullptr);

  windows.NewVersionNotice(1, "4.3", services);
  TfrmNewVersionInfo* notice = windows.Notice();
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->TimerRunning());
  // A second version while the first notice exists must not replace it.
  windows.NewVersionNotice(1, "4.4", services);
  EXPECT_EQ(windows.Notice(), notice);
  windows.NewVersionNotice(0, "", services);
  EXPECT_EQ(windows.Notice(), nullptr);

  // The services point to this edition, so the next call sees the change. The notice was freed
  // above, so null now shows the refusal.
  edition.FeatureNewVersion = 0;
  windows.NewVersionNotice(1, "4.3", services);
  EXPECT_EQ(windows.Notice(), nullptr);
}

}  // namespace
}  // namespace qv
