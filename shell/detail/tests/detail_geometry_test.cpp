/*
 * Checks the size and place arithmetic on plain rectangles, without opening a detail window.
 * FitDetailBounds gets the current bounds, the work area and whether the last broadcast was
 * fitted, and answers with bounds and two flags. Only the button row needs widgets, and so a
 * running application.
 */
#include "shell/detail/detail_geometry.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "platform/gui/gui_test_harness.h"

namespace qv {
namespace {

TEST(DetailGeometry, WidthFollowsTheScreenAndRoundsHalvesToEven) {
  struct TCase {
    int Screen, Width;
  };
  // Above 640 the widths work out as 84, 73, 66 and 54 percent, the share dropping as the screen
  // grows: 1024 * 0.73 = 747.52 gives 748, but 1025 * 0.66 = 676.5 gives 676.
  const TCase cases[] = {
      {320, 620},   {640, 620},   {641, 538},  {800, 672},
      {850, 620},   // 620.5
      {1024, 748},  {1025, 676},  // 676.5
      {1075, 710},  // 709.5
      {1200, 792},  {1225, 662},  // 661.5
      {1275, 688},  // 688.5
      {1920, 1037},
  };
  for (const TCase& c : cases) EXPECT_EQ(DetailWindowWidth(c.Screen), c.Width) << c.Screen;
}

const TRect WorkArea{0, 0, 1000, 700};

TEST(DetailGeometry, ATallBroadcastWidensTheWindowAndCutsItToTheWorkArea) {
  const TDetailFit fit = FitDetailBounds({100, 50, 700, 950}, WorkArea, false);
  EXPECT_TRUE(fit.Fitted);
  EXPECT_FALSE(fit.Centre);
  // 600 + 160 = 760 stays below 900; the window stands at the top, its right edge inside.
  EXPECT_EQ(fit.Bounds, (TRect{100, 0, 860, 700}));
}

TEST(DetailGeometry, TheWidthNeverReachesNinetyPercentOfTheWorkArea) {
  // 740 + 160 = 900 is not below 900.
  const TDetailFit fit = FitDetailBounds({0, 0, 740, 800}, WorkArea, false);
  EXPECT_EQ(RectWidth(fit.Bounds), 740);
  EXPECT_EQ(RectHeight(fit.Bounds), 700);
  // A window running off the right edge is moved back in.
  const TDetailFit moved = FitDetailBounds({400, 0, 1000, 800}, WorkArea, false);
  // Left 400 plus 760 would end at 1160; the expected left of 120 is (1000 - 760) / 2, the middle
  // of the work area.
  EXPECT_EQ(moved.Bounds, (TRect{120, 0, 880, 700}));
}

TEST(DetailGeometry, TheNextFittingBroadcastRecentresOnlyAfterAFit) {
  const TRect small{30, 40, 630, 400};
  const TDetailFit afterFit = FitDetailBounds(small, WorkArea, true);
  EXPECT_FALSE(afterFit.Fitted);
  EXPECT_TRUE(afterFit.Centre);
  // The bounds come back unchanged even with Centre set: the centring is left to the caller.
  EXPECT_EQ(afterFit.Bounds, small);
  const TDetailFit plain = FitDetailBounds(small, WorkArea, false);
  EXPECT_FALSE(plain.Centre);
  EXPECT_EQ(plain.Bounds, small);
}

TEST(DetailGeometry, VisibleButtonsCloseUpFromTen) {
  TestApplication();
  QWidget parent;
  QWidget a(&parent), hidden(&parent), b(&parent), c(&parent);
  a.resize(100, 20);
  hidden.resize(50, 20);
  hidden.hide();
  b.resize(60, 20);
  c.resize(40, 20);
  // The hidden button takes no room: b lands at 10 + 5 + 100 + 1 = 116 and c at 116 + 3 + 60 + 1 =
  // 180.
  ArrangeButtonRow({&a, &hidden, &b, &c});
  EXPECT_EQ(a.x(), 10);
  EXPECT_EQ(b.x(), 10 + 100 / 20 + 100 + 1);
  EXPECT_EQ(c.x(), b.x() + 60 / 20 + 60 + 1);
}

}  // namespace
}  // namespace qv
