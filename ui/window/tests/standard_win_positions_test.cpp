// Stored positions of a whole window: default places, clamps on several monitors, the edition's
// switch, and the work size a later skin change keeps.
#include <filesystem>

#include "foundation/support/sys_info.h"
#include "ui/window/frm_standard_win.h"
#include "ui/window/tests/window_test_support.h"
#include "ui/window/window_positions.h"

namespace qv {
namespace {

class StandardWinPositions : public WindowTest {
protected:
  // The object name has to match the one Store writes under, or a loading test would find no
  // entry. The bounds expected after a load include the frame that ApplySkin puts around the work
  // size.
  void Create(TfrmStandardWin& win) {
    win.setObjectName("frmTest");
    win.FormCreate();
    win.SetSizeable(true);
    win.SetWorkSize(400, 200);
    win.ApplySkin();
  }
  void Store(const TStoredPos& pos) { ASSERT_TRUE(SaveStoredPos(SettingsFile(), GlobalVersionInfo, "frmTest", pos)); }
};

TEST_F(StandardWinPositions, WithoutAnEntryTheWindowTakesItsShareOfTheWorkArea) {
  // The work area is 40 pixels lower than the screen, so a place computed from the full bounds
  // would show up as a wrong height.
  screens_.monitors = {{{0, 0, 2000, 1040}, {0, 0, 2000, 1000}, true}};
  TfrmStandardWin win;
  Create(win);
  EXPECT_FALSE(win.LoadWindowPosEx(97, 90, 0, 0));
  // 97 percent of 2000 is 1940, leaving 60 to split into 30 on each side; 90 percent of 1000 is
  // 900, leaving 50 above and below.
  EXPECT_EQ(win.geometry(), QRect(30, 50, 1940, 900));
  EXPECT_EQ(win.NormalWidth, 1940 - win.FrameWidth());
  // The maximum of 1140 cuts the 1940 before centring, so the left edge becomes (2000 - 1140) / 2
  // = 430.
  EXPECT_FALSE(win.LoadWindowPosEx(97, 90, 1140, 0));
  EXPECT_EQ(win.geometry(), QRect(430, 50, 1140, 900));
  const QRect before = win.geometry();
  EXPECT_FALSE(win.LoadWindowPos());
  EXPECT_EQ(win.geometry(), before);
  EXPECT_FALSE(std::filesystem::exists(SettingsFile())) << "loading writes nothing";
}

TEST_F(StandardWinPositions, SavedPositionsComeBackAndASkinChangeKeepsThem) {
  {
    // The first window is gone before the second is created, so the position has to come back
    // through the settings file.
    TfrmStandardWin win;
    Create(win);
    win.SetBounds(120, 80, 700, 500);
    win.SaveWindowPos();
  }
  TfrmStandardWin win;
  Create(win);
  EXPECT_TRUE(win.LoadWindowPos());
  EXPECT_EQ(win.geometry(), QRect(120, 80, 700, 500));
  win.ApplySkin();
  win.ApplySkin();
  EXPECT_EQ(win.geometry(), QRect(120, 80, 700, 500)) << "the frame is not added again";
}

TEST_F(StandardWinPositions, StoredPositionsAreClampedUnlessWindowsMayLieOffScreen) {
  Store({5000, 5000, 4, 4});
  TfrmStandardWin win;
  Create(win);
  EXPECT_TRUE(win.LoadWindowPos());
  // The left edge is held at 1920 - 2, the top at 1040 - 30, and both sizes of 4 are raised to 10.
  EXPECT_EQ(win.geometry(), QRect(1918, 1010, 10, 10));
  WindowServices().AllowWindowsOffScreen = true;
  EXPECT_TRUE(win.LoadWindowPos());
  EXPECT_EQ(win.geometry(), QRect(5000, 5000, 10, 10));
}

TEST_F(StandardWinPositions, OnSeveralMonitorsAWindowJoinsTheMainWindow) {
  screens_.monitors = {{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true},
                       {{1920, 0, 3200, 1024}, {1920, 0, 3200, 1024}, false}};
  QWidget main;
  main.setGeometry(2000, 100, 800, 600);
  WindowServices().MainWindow = &main;
  Store({100, 100, 400, 300});
  TfrmStandardWin win;
  Create(win);
  EXPECT_TRUE(win.LoadWindowPos());
  // The main window lies on the second monitor, so the stored left of 100 is clamped to that
  // monitor's left edge, 1920; the top of 100 already fits.
  EXPECT_EQ(win.geometry(), QRect(1920, 100, 400, 300));

  WindowServices().MultiMonitorMode = 1;
  EXPECT_TRUE(win.LoadWindowPos());
  EXPECT_EQ(win.geometry(), QRect(100, 100, 400, 300)) << "only mode 0 follows the main window";
  win.btnwinMaximiseClick();
  // Mode 1 takes the full width of both monitors and the lower of the two bottoms, min(1040,
  // 1024).
  EXPECT_EQ(win.geometry(), QRect(0, 0, 3200, 1024)) << "between the highest top and lowest bottom";
}

TEST_F(StandardWinPositions, AWindowThatDidNotPlaceItselfShowsCentred) {
  TfrmStandardWin centred;
  Create(centred);
  EXPECT_FALSE(centred.LoadWindowPos());
  centred.show();
  EXPECT_EQ(centred.pos(), QPoint((1920 - centred.Width()) / 2, (1040 - centred.Height()) / 2));

  // Stored only now, since the first window had to find no entry in order to be centred.
  Store({100, 100, 400, 300});
  TfrmStandardWin placed;
  Create(placed);
  EXPECT_TRUE(placed.LoadWindowPos());
  placed.show();
  EXPECT_EQ(placed.geometry(), QRect(100, 100, 400, 300));
}

TEST_F(StandardWinPositions, TheEditionsSwitchKeepsNoPositions) {
  // With the switch off even an existing entry is ignored, and the percentages do not move the
  // window either.
  WindowServices().Features.KeepWindowPos = false;
  Store({100, 100, 400, 300});
  TfrmStandardWin win;
  Create(win);
  const QRect before = win.geometry();
  EXPECT_FALSE(win.LoadWindowPosEx(97, 90, 0, 0));
  EXPECT_EQ(win.geometry(), before);
  // These bounds differ from the stored ones in each value, so a save that went through would be
  // noticed in the file.
  win.SetBounds(1, 2, 300, 400);
  win.SaveWindowPos();
  EXPECT_EQ(LoadStoredPos(SettingsFile(), GlobalVersionInfo, "frmTest"), (TStoredPos{100, 100, 400, 300}));
}

}  // namespace
}  // namespace qv
