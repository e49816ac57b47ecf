// What a window that draws its own frame stands on: its shape, the mouse events of its
// controls and the keys it sees before them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "platform/gui/control_mouse.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/key_preview.h"
#include "platform/gui/virtual_key.h"
#include "platform/gui/window_shape.h"

namespace qv {
namespace {

// Delivers a mouse event straight to the control. The button serves both as the one that caused
// the event and as the buttons held. sendEvent returns after the handlers have run, so their
// effect can be checked right away.
void Send(QWidget* control, QEvent::Type type, QPoint at, Qt::MouseButton button) {
  QMouseEvent event(type, QPointF(at), control->mapToGlobal(QPointF(at)), button, button, Qt::NoModifier);
  QApplication::sendEvent(control, &event);
}

TEST(WindowShape, RoundedRectangleRegion) {
  // The right and bottom edges are excluded, so (99, 59) is the last pixel of the bounding box;
  // like (0, 0) it is cut off by a round corner. (50, 0) and (0, 30) lie on the straight parts of
  // the edges.
  const QRegion round = RoundRectRegion(0, 0, 100, 60, 20, 20);
  EXPECT_FALSE(round.contains(QPoint(0, 0)));
  EXPECT_FALSE(round.contains(QPoint(99, 59)));
  EXPECT_TRUE(round.contains(QPoint(50, 0)));
  EXPECT_TRUE(round.contains(QPoint(0, 30)));
  EXPECT_TRUE(round.contains(QPoint(10, 10)));
  EXPECT_FALSE(round.contains(QPoint(50, 60))) << "the bottom edge is excluded";
  // The function takes edges but QRegion takes a size: 50 - 5 = 45 wide and 40 - 5 = 35 high.
  EXPECT_EQ(RoundRectRegion(5, 5, 50, 40, 0, 0), QRegion(5, 5, 45, 35)) << "no roundness: a rectangle";
}

TEST(WindowShape, FramelessWindowBounds) {
  TestApplication();
  QWidget window;
  MakeFrameless(window);
  EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
  // Position and size go in, edges come out: 40 + 200 = 240 and 30 + 1 = 31.
  SetWindowBounds(window, 40, 30, 200, 0);
  EXPECT_EQ(WindowBounds(window), (TRect{40, 30, 240, 31})) << "at least one pixel high";
  SetWindowRegion(window, RoundRectRegion(0, 0, 200, 1, 0, 0), false);
  EXPECT_EQ(window.mask(), QRegion(0, 0, 200, 1));
}

TEST(ControlMouse, ReportsPressMoveReleaseAndDoubleClickInControlPixels) {
  TestApplication();
  QWidget control;
  control.resize(50, 20);
  std::vector<std::string> seen;
  TControlMouse& mouse = TControlMouse::Of(&control);
  EXPECT_EQ(&TControlMouse::Of(&control), &mouse) << "one per control";
  mouse.OnMouseDown = [&](QWidget* sender, TMouseButton button, int x, int y) {
    EXPECT_EQ(sender, &control);
    seen.push_back("down " + std::to_string(static_cast<int>(button)) + " " + std::to_string(x) + "," + std::to_string(y));
  };
  mouse.OnMouseMove = [&](QWidget*, int x, int y) { seen.push_back("move " + std::to_string(x) + "," + std::to_string(y)); };
  mouse.OnMouseUp = [&](QWidget*, TMouseButton, int x, int y) { seen.push_back("up " + std::to_string(x) + "," + std::to_string(y)); };
  mouse.OnDblClick = [&](QObject*) { seen.push_back("double"); };
  EXPECT_TRUE(control.hasMouseTracking()) << "moves without a button count too";
  Send(&control, QEvent::MouseButtonPress, {3, 4}, Qt::LeftButton);
  // The move and the release lie outside the 50 by 20 control and must be reported with these
  // coordinates, negative ones included, not clamped to the control.
  Send(&control, QEvent::MouseMove, {-30, 40}, Qt::NoButton);
  Send(&control, QEvent::MouseButtonRelease, {-30, 40}, Qt::LeftButton);
  Send(&control, QEvent::MouseButtonDblClick, {5, 6}, Qt::LeftButton);
  Send(&control, QEvent::MouseButtonPress, {1, 1}, Qt::RightButton);
  // A double click calls OnDblClick first and then reports an ordinary press at the same point,
  // hence "down 0 5,6" after "double". The number after "down" is the button, 0 for left and 1 for
  // right.
  EXPECT_EQ(seen, (std::vector<std::string>{"down 0 3,4", "move -30,40", "up -30,40", "double", "down 0 5,6",
                                            "down 1 1,1"}));
}

// Qt passes a key that a control ignores on to its parent, so F1 reaches the window twice, once
// ahead of the edit field and once after it. The list must still hold it only once.
TEST(KeyPreview, TheWindowSeesKeysBeforeItsControlsOnce) {
  TestApplication();
  QWidget window;
  auto* edit = new QLineEdit(&window);
  std::vector<int> keys;
  new TKeyPreview(&window, [&](int& key, Qt::KeyboardModifiers) {
    keys.push_back(key);
    if (key == VK_ESCAPE) key = 0;
  });
  window.show();
  edit->setFocus();
  QApplication::processEvents();
  // This widget stands outside the previewed window, so its B must not appear in the list.
  QWidget other;
  for (auto [target, key] : {std::pair<QWidget*, Qt::Key>{edit, Qt::Key_A}, {edit, Qt::Key_Escape},
                             {edit, Qt::Key_F1}, {&other, Qt::Key_B}}) {
    // Only A carries text for the edit field to insert. Finding "a" there at the end shows that a
    // key the window has seen still reaches its control.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_A ? "a" : "");
    QApplication::sendEvent(target, &press);
  }
  EXPECT_EQ(keys, (std::vector<int>{'A', VK_ESCAPE, VK_F1})) << "F1 passes the edit field on to the window";
  EXPECT_EQ(edit->text(), "a");
}

}  // namespace
}  // namespace qv
