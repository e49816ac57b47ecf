/*
 * Checks the balloon's fade steps, its hiding after quiet time and its handling of the focus.
 * Fades are stepped by calling FadeTick directly and quiet time by moving a faked clock, so most
 * results do not depend on real time. Only the focus test runs the event loop, because activation
 * arrives as an event.
 */
#include "options/balloons/frm_styled_balloon.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include <QApplication>
#include <QLineEdit>

#include "foundation/settings/user.h"
#include "platform/core/clock.h"
#include "ui/controls/custom_shape.h"
#include "ui/skin/gradient.h"
#include "ui/window/tests/window_test_support.h"

namespace qv {
namespace {

using ::testing::ElementsAre;

class BalloonTest : public WindowTest {
protected:
  // The faked tick count, in milliseconds. It moves only when a test adds to it.
  std::int64_t tick_ = 1'000'000;
  ScopedClockOverride clock_{{[] { return std::int64_t{0}; }, [this] { return tick_; }}};
};

// Runs the fade timer's steps until the state leaves the one given; the alphas it passed.
std::vector<int> StepWhile(TfrmStyler& popup, std::uint8_t state) {
  std::vector<int> alphas;
  // The guard ends the loop after 100 steps, so a state that never changes fails the test instead
  // of hanging it.
  for (int guard = 0; popup.FadeState == state && guard < 100; ++guard) {
    popup.FadeTick();
    alphas.push_back(popup.AlphaBlendValue());
  }
  return alphas;
}

TEST_F(BalloonTest, FadeIntervalTakesOnlyOneTo199) {
  TfrmStyledBalloon balloon;
  EXPECT_EQ(balloon.FadeInterval(), 10);
  // 0 and 200 lie just outside the range on either side; both must leave the 10 in place.
  balloon.SetFadeInterval(0);
  balloon.SetFadeInterval(200);
  EXPECT_EQ(balloon.FadeInterval(), 10);
  balloon.SetFadeInterval(199);
  EXPECT_EQ(balloon.FadeInterval(), 199);
  EXPECT_EQ(balloon.FadeTimer().interval(), 199);
}

TEST_F(BalloonTest, FadeStepsEndExactlyAtTheTargetAndOnHiddenFiresOnce) {
  TfrmStyledBalloon balloon;
  int hidden = 0;
  balloon.OnHidden = [&](QObject*) { ++hidden; };
  balloon.StartShow();
  EXPECT_EQ(balloon.FadeState, TfrmStyler::fsFadingIn);
  EXPECT_TRUE(balloon.FadeTimer().isActive());
  const std::vector<int> in = StepWhile(balloon, TfrmStyler::fsFadingIn);
  // Steps of 20 up to 220, then 17, 9 and 4. The second 250 is the tick that finds the target
  // reached and switches to fsShown.
  EXPECT_THAT(in, ElementsAre(20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220, 237, 246, 250, 250));
  EXPECT_EQ(balloon.FadeState, TfrmStyler::fsShown);
  balloon.FadeTick();
  EXPECT_FALSE(balloon.FadeTimer().isActive()) << "a shown popup stops its timer";

  balloon.StartHide();
  const std::vector<int> out = StepWhile(balloon, TfrmStyler::fsFadingOut);
  // From 250 down in steps of 35. At 5 the alpha is no longer above the limit, so the last tick
  // sets 0 and hides the window.
  EXPECT_THAT(out, ElementsAre(215, 180, 145, 110, 75, 40, 5, 0));
  // The tick that hides the window does not fire OnHidden; the next one, in fsIdle, does.
  EXPECT_EQ(hidden, 0);
  balloon.FadeTick();
  EXPECT_EQ(hidden, 1);
  EXPECT_FALSE(balloon.FadeTimer().isActive());
  EXPECT_FALSE(balloon.isVisible());
}

TEST_F(BalloonTest, WithoutFadeEffectsTheFirstTickShowsAndHidesFully) {
  TUser settings;
  settings.RemindBarBlending = false;
  TfrmStyledBalloon balloon;
  balloon.Settings = &settings;
  balloon.StartShow();
  // With blending off a single tick goes straight to the end value.
  EXPECT_THAT(StepWhile(balloon, TfrmStyler::fsFadingIn), ElementsAre(250));
  balloon.StartHide();
  EXPECT_THAT(StepWhile(balloon, TfrmStyler::fsFadingOut), ElementsAre(0));
}

TEST_F(BalloonTest, TheMouseKeepsTheBalloonAndEightQuietSecondsFadeItOut) {
  TfrmStyledBalloon balloon;
  balloon.ShowBalloon(nullptr, 100, 100, "Ein Hinweis", "");
  EXPECT_TRUE(balloon.AutoHideTimer().isActive());
  EXPECT_EQ(balloon.AutoHideTimer().interval(), 100);
  EXPECT_EQ(balloon.FadeInterval(), 25);
  EXPECT_EQ(balloon.width(), balloon.Label1->x() + balloon.Label1->width() + balloon.Label1->height());
  // Twenty seconds in all, far beyond the eight, but each round moves the mouse before the check
  // and so renews the stamp.
  for (int second = 0; second < 20; ++second) {
    tick_ += 1000;
    SendMouse(balloon.Gradient1, QEvent::MouseMove, {10 + second, 10});
    balloon.AutoHideTick();
  }
  EXPECT_NE(balloon.FadeState, TfrmStyler::fsFadingOut) << "moving the mouse over it keeps it";
  // Exactly eight seconds is not enough, because AutoHideTick asks for more than the limit; the
  // one millisecond added below tips it.
  tick_ += 8000;
  balloon.AutoHideTick();
  EXPECT_NE(balloon.FadeState, TfrmStyler::fsFadingOut) << "not before the eight seconds have passed";
  tick_ += 1;
  balloon.AutoHideTick();
  EXPECT_EQ(balloon.FadeState, TfrmStyler::fsFadingOut);
  EXPECT_FALSE(balloon.AutoHideTimer().isActive());
}

TEST_F(BalloonTest, ShowingNeverTakesTheFocusFromTheOwner) {
  QWidget owner;
  owner.resize(300, 200);
  auto* edit = new QLineEdit(&owner);
  owner.show();
  owner.activateWindow();
  edit->setFocus();
  ASSERT_TRUE(ProcessEventsUntil([&] { return edit->hasFocus(); }));
  TfrmStyledBalloon balloon(&owner);
  balloon.ShowBalloon(&owner, 20, 20, "Ein Hinweis", "");
  QApplication::processEvents();
  EXPECT_TRUE(balloon.isVisible());
  EXPECT_TRUE(edit->hasFocus());
  // Showing does not activate the balloon, so the test does it by hand to reach the branch that
  // gives the focus back.
  balloon.activateWindow();
  QApplication::processEvents();
  EXPECT_TRUE(edit->hasFocus()) << "an activated balloon hands the focus back";
  EXPECT_EQ(balloon.OwnerControl, &owner);
}

TEST_F(BalloonTest, Picture) {
  TfrmStyledBalloon balloon;
  balloon.ShowBalloon(nullptr, 0, 0, "Der gesuchte Sender ist in einem anderen Land.", "");
  // The picture needs the finished state; at the start of the fade the alpha is 0.
  StepWhile(balloon, TfrmStyler::fsFadingIn);
  const QImage picture = RenderWidget(balloon);
  SaveSnapshot(picture, "styled_balloon");
  // Halfway down the left edge, clear of the rounded corners, the pixel belongs to the frame.
  EXPECT_EQ(SamplePixel(picture, 0, balloon.height() / 2), balloon.CustomShape1->Pen().Color) << "the frame";
}

}  // namespace
}  // namespace qv
