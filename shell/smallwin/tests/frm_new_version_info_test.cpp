/*
 * Steps the notice through rising, staying and sinking by calling Timer1Timer itself, so
 * positions, opacity and durations can be checked by exact tick counts instead of elapsed time.
 * Each test builds its own notice from the fixture's brand pack and edition, and TickUntil carries
 * it to the stage in question. The expected places follow from the fixture's work area, which ends
 * at 760 on a screen 1280 wide.
 */
#include "shell/smallwin/frm_new_version_info.h"

#include "download/editions/modifier.h"
#include "download/inventory/brandpack.h"
#include "small_window_fixture.h"
#include "ui/controls/hyperlink_label.h"

#include <QLabel>
#include <QMouseEvent>

namespace qv {
namespace {

class NewVersionInfoTest : public SmallWindowTest {
protected:
  NewVersionInfoTest() {
    // The two addresses differ so that a test can tell which one the link took.
    brandpack.ProductUrl = "https://quorvane.example/neu";
    brandpack.FirmUrlText = "https://quorvane.example";
    edition.ProductTitle = "Quorvane";
  }

  // Ticks until `done` holds; how many ticks that took, or -1 after `limit`.
  int TickUntil(TfrmNewVersionInfo& notice, const std::function<bool()>& done, int limit = 2000) {
    // The condition is checked after each tick, so one that already holds still costs a tick and
    // returns 1.
    for (int ticks = 1; ticks <= limit; ++ticks) {
      notice.Timer1Timer();
      if (done()) return ticks;
    }
    return -1;
  }

  TBrandpack brandpack;
  TModifier edition;
};

TEST_F(NewVersionInfoTest, ShowsTheVersionWithTheDownloadLinkAndRisesFromTheTray) {
  TfrmNewVersionInfo notice(nullptr, startWindow, &brandpack, &edition, &language);
  notice.ShowNewVersion("4.3");
  EXPECT_EQ(notice.Label1->text(), "Eine neue Version von Quorvane ist verfügbar (4.3)");
  EXPECT_EQ(notice.Label2->text(), "Quorvane");
  EXPECT_EQ(notice.hll->Caption(), "Download");
  EXPECT_EQ(notice.hll->Hyperlink(), "https://quorvane.example/neu");
  EXPECT_EQ(notice.Label1->width(), 267 - 10 - 10);
  EXPECT_EQ(notice.size(), QSize(267, 86));
  // It starts just below the work area: its top is at 760 and its right edge at 1280.
  EXPECT_EQ(notice.pos(), QPoint(1280 - 267, 760));
  EXPECT_EQ(notice.Alpha(), 5);
  EXPECT_TRUE(notice.TimerRunning());

  // Up 3 pixels a tick until it stands on the task bar.
  const int rise = TickUntil(notice, [&] { return notice.Phase() == 1; });
  EXPECT_EQ(notice.y(), 760 - 86 - 1);
  // From 760 to 673 are 87 pixels, which take 29 ticks of 3; one more tick changes the phase.
  EXPECT_EQ(rise, 29 + 1);
  TickUntil(notice, [&] { return notice.Alpha() >= 190; });
  // The wait above ends at 190 or more, so this also catches a fade that overshoots.
  EXPECT_EQ(notice.Alpha(), 190);

  const QImage image = RenderWidget(notice);
  SaveSnapshot(image, "new_version_info");
  // The gradient runs from the window's light grey at the top to medium grey at the bottom.
  EXPECT_GT(SamplePixel(image, 133, 4) & 0xFF, SamplePixel(image, 133, 80) & 0xFF);
}

TEST_F(NewVersionInfoTest, WithoutAProductPageTheLinkIsTheGeneralAddressAndWithoutTextsItStillRuns) {
  brandpack.ProductUrl.clear();
  TfrmNewVersionInfo notice(nullptr, startWindow, &brandpack, nullptr, nullptr);
  notice.ShowNewVersion("4.3");
  EXPECT_EQ(notice.hll->Hyperlink(), "https://quorvane.example");
  EXPECT_EQ(notice.Label1->text(), "");
  // -1 would mean that 2000 ticks did not bring the notice to its end.
  EXPECT_NE(TickUntil(notice, [&] { return !notice.TimerRunning(); }), -1);
}

TEST_F(NewVersionInfoTest, StaysAbout5SecondsThenSinksAndAsksToBeFreed) {
  TfrmNewVersionInfo notice(nullptr, startWindow, &brandpack, &edition, &language);
  notice.ShowNewVersion("4.3");
  TickUntil(notice, [&] { return notice.Phase() == 1; });
  const int stay = TickUntil(notice, [&] { return notice.StayCount() == 180; });
  EXPECT_EQ(stay, 180);  // 180 x 30 ms
  const int topWhileShown = notice.y();
  // The first tick after the full count already moves the window down.
  notice.Timer1Timer();
  EXPECT_EQ(notice.y(), topWhileShown + 3);
  const int sink = TickUntil(notice, [&] { return notice.Done(); });
  EXPECT_GT(sink, 0);
  EXPECT_EQ(notice.y(), 760);
  // The extra 1 is the tick made before counting began: with a sink of 28 it would be 190 - 5 x 29
  // = 45.
  EXPECT_EQ(notice.Alpha(), 190 - 5 * (sink + 1));  // fading by 5 a tick
  EXPECT_TRUE(received.empty());
  // Reaching Done does not yet end it; the next tick stops the timer and hides the window. The
  // queue is pumped before looking for the one message.
  notice.Timer1Timer();
  EXPECT_FALSE(notice.TimerRunning());
  EXPECT_FALSE(notice.isVisible());
  ProcessMessages();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], std::make_tuple(WM_QV_STARTCOMMAND, WPARAM{scNewVersionNotice}, LPARAM{0}));
}

TEST_F(NewVersionInfoTest, PointingAtItKeepsItFullyVisible) {
  TfrmNewVersionInfo notice(nullptr, startWindow, &brandpack, &edition, &language);
  notice.ShowNewVersion("4.3");
  TickUntil(notice, [&] { return notice.StayCount() == 100; });
  // A move over one of its controls restarts the stay.
  QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  // Sent to a label rather than to the notice, to cover moves over its controls.
  QApplication::sendEvent(notice.Label1, &move);
  EXPECT_EQ(notice.StayCount(), 0);
  EXPECT_EQ(notice.TargetAlpha(), 255);

  // During the descent it stops where it is for another 180 ticks and turns opaque.
  TickUntil(notice, [&] { return notice.StayCount() == 180; });
  // Five ticks of 3 pixels bring it 15 pixels down, so it is caught between its two resting
  // places.
  for (int i = 0; i < 5; ++i) notice.Timer1Timer();
  const int stoppedAt = notice.y();
  notice.PointerMoved();
  const int stay = TickUntil(notice, [&] { return notice.StayCount() == 180; });
  // Had the count stayed at 180, this would be 1.
  EXPECT_EQ(stay, 180);
  EXPECT_EQ(notice.y(), stoppedAt);
  EXPECT_EQ(notice.Alpha(), 255);
}

}  // namespace
}  // namespace qv
