#include "grid/scrolling/ext_scroll_box.h"

#include "platform/core/main_thread.h"
#include "platform/core/messages.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/qt_color.h"
#include "platform/gui/testing/user_input.h"

#include <QCoreApplication>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace qv {
namespace {

// A 100 x 50 box without border whose bars are hidden, so the client is the whole box and a
// position can go anywhere from 0.
class ExtScrollBoxTest : public ::testing::Test {
protected:
  ExtScrollBoxTest() {
    box_.SetBorderStyle(TBorderStyle::bsNone);
    box_.resize(100, 50);
    box_.HorzScrollBar().SetVisible(false);
    box_.VertScrollBar().SetVisible(false);
    box_.HorzScrollBar().SetRange(400);
    box_.VertScrollBar().SetRange(1000);
  }

  std::vector<int> StepsY(int count) {
    std::vector<int> positions;
    for (int i = 0; i < count; ++i) {
      box_.SoftScrollStep();
      positions.push_back(box_.VertScrollBar().Position());
    }
    return positions;
  }

  QApplication& app_ = TestApplication();
  TExtScrollBox box_;
};

TEST_F(ExtScrollBoxTest, HiddenBarKeepsAnyPositionFromZero) {
  TExtControlScrollBar& bar = box_.HorzScrollBar();
  bar.SetPosition(5000);
  EXPECT_EQ(bar.Position(), 5000);
  bar.SetPosition(-3);
  EXPECT_EQ(bar.Position(), 0);
  // A visible bar is bounded to its largest position.
  bar.SetVisible(true);
  bar.SetPosition(5000);
  EXPECT_EQ(bar.Position(), 300);
  EXPECT_EQ(bar.CalcRange(), 300);
}

TEST_F(ExtScrollBoxTest, TargetsAreBoundedToTheContent) {
  box_.SoftScrollTo(5000, 5000);
  EXPECT_EQ(box_.SoftTarget(), (TPoint{300, 950}));
  box_.SoftScrollTo(-20, -1);
  EXPECT_EQ(box_.SoftTarget(), (TPoint{0, 0}));
  box_.HorzScrollBar().SetRange(60);  // less than the client
  box_.SoftScrollToX(40);
  EXPECT_EQ(box_.SoftTarget().X, 0);
  box_.StopSoftScroll();
}

TEST_F(ExtScrollBoxTest, StepsCoverASixthAndAtLeastOnePixel) {
  box_.SoftScrollToY(600);
  EXPECT_EQ(StepsY(4), (std::vector<int>{100, 183, 252, 310}));
  box_.StopSoftScroll();

  box_.VertScrollBar().SetPosition(0);
  box_.SoftScrollToY(5);
  EXPECT_EQ(StepsY(5), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(box_.SoftAxes(), 0);
  EXPECT_FALSE(box_.SoftMotionRunning());

  box_.SoftScrollToY(0);  // and back, one pixel at a time
  EXPECT_EQ(StepsY(2), (std::vector<int>{4, 3}));
  box_.StopSoftScroll();
}

TEST_F(ExtScrollBoxTest, MotionEndsWhereTheBarStopsIt) {
  box_.VertScrollBar().SetVisible(true);  // bounded to 950
  box_.SoftScrollToY(900);
  box_.SoftScrollStep();
  box_.VertScrollBar().SetRange(200);  // the content shrinks: the bar stops at 150
  StepsY(2);
  EXPECT_EQ(box_.VertScrollBar().Position(), 150);
  EXPECT_EQ(box_.SoftAxes(), 0);
  EXPECT_FALSE(box_.SoftMotionRunning());
}

TEST_F(ExtScrollBoxTest, SoftScrollEventsReportEveryStepThatMoved) {
  int horz = 0, vert = 0;
  box_.OnHorzSoftScroll = [&](QObject* sender) { horz += sender == &box_; };
  box_.OnVertSoftScroll = [&](QObject* sender) { vert += sender == &box_; };
  box_.SoftScrollToX(2);
  StepsY(3);
  EXPECT_EQ(horz, 2);
  EXPECT_EQ(vert, 0);
}

TEST_F(ExtScrollBoxTest, WheelNotchesAddUpOnTheTarget) {
  box_.DoMouseWheel(Qt::NoModifier, -120);
  box_.SoftScrollStep();
  box_.DoMouseWheel(Qt::NoModifier, -120);
  EXPECT_EQ(box_.SoftTarget().Y, 288);  // two notches of 144, not one from the current position
  box_.DoMouseWheel(Qt::AltModifier, -120);
  EXPECT_EQ(box_.SoftTarget(), (TPoint{144, 288}));
  box_.DoMouseWheel(Qt::NoModifier, 360);  // towards the beginning
  EXPECT_EQ(box_.SoftTarget().Y, 0);
  box_.StopSoftScroll();
}

TEST_F(ExtScrollBoxTest, SecondAxisJoinsARunningMotion) {
  box_.SoftScrollToX(120);
  box_.SoftScrollStep();
  box_.SoftScrollToY(60);
  EXPECT_EQ(box_.SoftTarget(), (TPoint{120, 60}));
  EXPECT_EQ(box_.SoftAxes(), TExtScrollBox::SoftHorizontal | TExtScrollBox::SoftVertical);
  box_.SoftScrollStep();
  EXPECT_EQ(box_.HorzScrollBar().Position(), 20 + 16);
  EXPECT_EQ(box_.VertScrollBar().Position(), 10);
  box_.StopSoftScroll();
}

TEST_F(ExtScrollBoxTest, SoftMotionOffFinishesAtOnce) {
  box_.SoftScrollTo(300, 700);
  box_.SoftScrollStep();
  box_.SetUseSoftMotion(false);
  EXPECT_EQ(box_.HorzScrollBar().Position(), 300);
  EXPECT_EQ(box_.VertScrollBar().Position(), 700);
  EXPECT_FALSE(box_.SoftMotionRunning());
}

TEST_F(ExtScrollBoxTest, BarClickStopsTheMotionAndBecomesTheTarget) {
  box_.VertScrollBar().SetVisible(true);
  int scrolls = 0;
  box_.OnVertScroll = [&](QObject*) { ++scrolls; };
  box_.SoftScrollToY(600);
  box_.SoftScrollStep();  // at 100
  // Simulates the user clicking the bar's arrow: the box hears of it as a bar message.
  struct Probe : TExtScrollBox {
    using TExtScrollBox::ScrollMessage;
  };
  static_cast<Probe&>(box_).ScrollMessage(TScrollBarKind::sbVertical, SB_LINEDOWN, 0);
  EXPECT_FALSE(box_.SoftMotionRunning());
  EXPECT_EQ(box_.VertScrollBar().Position(), 108);
  EXPECT_EQ(box_.SoftTarget().Y, 108);
  EXPECT_EQ(scrolls, 1);
  box_.DoMouseWheel(Qt::NoModifier, -120);
  EXPECT_EQ(box_.SoftTarget().Y, 108 + 144);
  box_.StopSoftScroll();
}

TEST_F(ExtScrollBoxTest, ShownBarsTakeTheirPlaceFromTheClient) {
  TExtScrollBox box;
  box.resize(100, 50);
  box.VertScrollBar().SetRange(500);
  const int frame = box.frameWidth();
  ASSERT_TRUE(box.VertScrollBar().Shown());
  EXPECT_FALSE(box.HorzScrollBar().Shown());
  EXPECT_EQ(box.ClientWidth(), 100 - 2 * frame - box.VertScrollBar().RealButtonSize());
  EXPECT_EQ(box.VertScrollBar().CalcRange(), 500 - (50 - 2 * frame));
  EXPECT_EQ(box.VertScrollBar().PageIncrement(), (50 - 2 * frame) * 9 / 10);
  box.VertScrollBar().SetSize(30);  // a bar of its own thickness
  EXPECT_EQ(box.VertScrollBar().RealButtonSize(), 30);
  EXPECT_EQ(box.ClientWidth(), 100 - 2 * frame - 30);
  box.VertScrollBar().SetVisible(false);
  EXPECT_EQ(box.VertScrollBar().RealButtonSize(), 0);
  EXPECT_EQ(box.ClientWidth(), 100 - 2 * frame);
}

TEST_F(ExtScrollBoxTest, SmoothBarStepsMoveInSubSteps) {
  TExtControlScrollBar& bar = box_.VertScrollBar();
  bar.SetVisible(true);
  bar.SetSmooth(true);
  bar.Delay = 0;
  bar.SetIncrement(10);
  std::vector<int> seen;
  bar.ScrollMessage(SB_LINEDOWN, 0);
  EXPECT_EQ(bar.Position(), 10);  // 4 steps of 2 and the remaining 2
  bar.ScrollMessage(SB_PAGEDOWN, 0);
  EXPECT_EQ(bar.Position(), 10 + bar.PageIncrement());
  bar.ScrollMessage(SB_BOTTOM, 0);
  EXPECT_EQ(bar.Position(), bar.CalcRange());
  bar.SetVisible(false);
  bar.ScrollMessage(SB_TOP, 0);  // a hidden bar ignores its messages
  EXPECT_EQ(bar.Position(), 950);
}

TEST_F(ExtScrollBoxTest, QtBarsAndWheelReachTheBox) {
  TExtScrollBox box;
  box.resize(100, 60);
  box.VertScrollBar().SetRange(400);
  int scrolls = 0;
  box.OnVertScroll = [&](QObject*) { ++scrolls; };
  box.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(box.VertScrollBar().Position(), 8);
  box.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
  EXPECT_EQ(box.VertScrollBar().Position(), box.VertScrollBar().CalcRange());
  EXPECT_EQ(box.verticalScrollBar()->value(), box.VertScrollBar().CalcRange());
  EXPECT_EQ(scrolls, 2);

  QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(box.Client(), &wheel);
  EXPECT_EQ(box.SoftTarget().Y, box.VertScrollBar().CalcRange() - 144);
  QCoreApplication::sendEvent(box.verticalScrollBar(), &wheel);  // over the bar: the same
  EXPECT_EQ(box.SoftTarget().Y, box.VertScrollBar().CalcRange() - 288);
  EXPECT_TRUE(wheel.isAccepted());
  box.StopSoftScroll();
}

TEST_F(ExtScrollBoxTest, AutoScrollRangesFollowTheChildren) {
  TExtScrollBox box;
  box.SetBorderStyle(TBorderStyle::bsNone);
  box.resize(100, 60);
  box.show();  // children of a hidden box report their moves only once it shows
  auto* child = new QWidget(box.Client());
  child->setGeometry(20, 10, 250, 30);
  child->show();
  EXPECT_EQ(box.HorzScrollBar().Range(), 270);
  EXPECT_EQ(box.VertScrollBar().Range(), 40);
  ASSERT_TRUE(box.HorzScrollBar().Shown());

  // The child moves with the position; its content place stays.
  box.HorzScrollBar().SetPosition(50);
  EXPECT_EQ(child->x(), -30);
  EXPECT_EQ(box.HorzScrollBar().Range(), 270);

  auto* far = new QWidget(box.Client());
  far->setGeometry(0, 0, 10, 10);
  far->show();
  far->move(300 - 50, 0);  // content x 300
  box.ScrollInView(far);
  EXPECT_EQ(box.HorzScrollBar().Position(), 310 - box.ClientWidth());
  box.ScrollInView(child);
  EXPECT_EQ(box.HorzScrollBar().Position(), 20);

  box.HorzScrollBar().SetRange(500);  // an explicit range ends the automatic one
  EXPECT_FALSE(box.AutoScroll());
  child->resize(900, 30);
  EXPECT_EQ(box.HorzScrollBar().Range(), 500);
}

TEST_F(ExtScrollBoxTest, HeaderStripSnapshot) {
  // As the strip above the grid stands: both bars hidden, it follows the grid's position.
  TExtScrollBox strip;
  strip.resize(200, 40);
  strip.SetBorderStyle(TBorderStyle::bsNone);
  strip.SetAutoScroll(false);
  strip.HorzScrollBar().SetVisible(false);
  strip.VertScrollBar().SetVisible(false);
  strip.HorzScrollBar().SetRange(298);
  auto* heads = new QWidget(strip.Client());
  heads->setAutoFillBackground(true);
  heads->setBackgroundRole(QPalette::Window);  // the client's role would be inherited
  QPalette palette = heads->palette();
  palette.setColor(QPalette::Window, Qt::darkCyan);
  heads->setPalette(palette);
  heads->setGeometry(0, 0, 500, 21);
  strip.HorzScrollBar().SetPosition(100);
  EXPECT_EQ(heads->x(), -100);  // moved while hidden, too
  strip.HorzScrollBar().SetPosition(180);  // beyond the range: a hidden bar keeps it
  strip.show();
  strip.HorzScrollBar().SetPosition(100);
  const QImage image = RenderWidget(strip);
  SaveSnapshot(image, "ext_scroll_box");
  EXPECT_EQ(SamplePixel(image, 10, 10), FromQRgb(QColor(Qt::darkCyan).rgb()));
  EXPECT_EQ(SamplePixel(image, 10, 30), SamplePixel(image, 190, 30));
  EXPECT_EQ(heads->x(), -100);
}

// The pacing thread: its steps arrive one at a time as the main thread pumps its messages.
TEST_F(ExtScrollBoxTest, ThreadPacesTheStepsOnTheMainThread) {
  int steps = 0;
  bool allOnMainThread = true;
  box_.OnVertSoftScroll = [&](QObject*) {
    ++steps;
    allOnMainThread = allOnMainThread && IsMainThread();
  };
  box_.SoftScrollToY(50);
  std::vector<int> positions;
  while (box_.SoftMotionRunning()) {
    ASSERT_TRUE(WaitMessage(2000));
    ASSERT_EQ(ProcessMessages(), 1);
    positions.push_back(box_.VertScrollBar().Position());
  }
  EXPECT_EQ(positions.front(), 8);
  EXPECT_EQ(positions.back(), 50);
  EXPECT_EQ(steps, static_cast<int>(positions.size()));
  EXPECT_TRUE(allOnMainThread);
  EXPECT_FALSE(WaitMessage(100));  // held again: no more steps
}

// Counts the events of one type that reach a widget.
class TEventCounter : public QObject {
public:
  TEventCounter(QObject& target, QEvent::Type type, int& count) : type_(type), count_(count) {
    target.installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    count_ += event->type() == type_;
    return false;
  }

private:
  QEvent::Type type_;
  int& count_;
};

// The vertical bar as it stands on the screen: the window's picture where the bar is.
QImage BarOnScreen(TExtScrollBox& box) {
  const QScrollBar& bar = *box.verticalScrollBar();
  const QPoint at = bar.mapTo(&box, QPoint(0, 0));
  return box.screen()->grabWindow(box.winId(), at.x(), at.y(), bar.width(), bar.height()).toImage();
}

// A wheel notch glides through paced steps; the bar repaints at a step only when what it shows
// changes (a long content moves its thumb by less than a pixel a step), and after every step
// the screen shows the bar as it stands, also where the motion ends at the bottom.
TEST_F(ExtScrollBoxTest, BarRepaintsOnlyWhenItsThumbMovesOnScreen) {
  struct TCase {
    int range;
    bool thumbMovesOften;
  };
  for (const TCase& each : {TCase{40000, false}, TCase{700, true}, TCase{320, true}}) {
    SCOPED_TRACE(each.range);
    TExtScrollBox box;
    box.resize(120, 200);
    box.HorzScrollBar().SetVisible(false);
    box.VertScrollBar().SetRange(each.range);
    box.VertScrollBar().SetPosition(100);  // away from the ends, where a bar may look otherwise
    ASSERT_TRUE(ShowActive(box));
    QCoreApplication::processEvents();
    QScrollBar& bar = *box.verticalScrollBar();
    int paints = 0;
    TEventCounter counter(bar, QEvent::Paint, paints);
    const QPoint middle(30, 100);
    QWheelEvent wheel(middle, box.mapToGlobal(middle), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&WidgetAt(box, middle), &wheel);
    int steps = 0, changes = 0;
    QImage shown = BarOnScreen(box);
    while (box.SoftMotionRunning()) {
      ASSERT_TRUE(WaitMessage(2000));
      ProcessMessages();
      QCoreApplication::processEvents();
      ++steps;
      const QImage now = BarOnScreen(box);
      changes += now != shown;
      shown = now;
      // The bar painted afresh, which is not one of its repaints.
      const int painted = paints;
      const QImage fresh = bar.grab().toImage().convertToFormat(shown.format());
      paints = painted;
      ASSERT_EQ(shown, fresh);
    }
    // A notch from the target, which stayed at 0, or the end before it.
    EXPECT_EQ(box.VertScrollBar().Position(), std::min(144, box.VertScrollBar().CalcRange()));
    EXPECT_EQ(paints, changes);
    if (each.thumbMovesOften)
      EXPECT_GT(changes, steps / 2);
    else
      EXPECT_LE(changes, 1);
  }
}

// A box that goes while its thread waits for the main thread to run a step: the step never
// reaches the freed box, and the thread is let go without the main thread pumping.
TEST_F(ExtScrollBoxTest, BoxGoingWhileAStepWaits) {
  auto box = std::make_unique<TExtScrollBox>();
  box->VertScrollBar().SetVisible(false);
  box->VertScrollBar().SetRange(1000);
  box->SoftScrollToY(500);
  ASSERT_TRUE(WaitMessage(2000));  // the thread's step is waiting
  box.reset();
  EXPECT_EQ(ProcessMessages(), 0);  // withdrawn: nothing is left to run
  EXPECT_FALSE(WaitMessage(100));
}

}  // namespace
}  // namespace qv
