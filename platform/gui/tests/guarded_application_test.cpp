/*
 * Checks that an exception thrown in a paint, key, timer, queued or message handler reaches the
 * application's exception handler and that events go on being delivered. The fixture installs a
 * handler that collects the messages in handled and puts the previous one back at the end. Each
 * test makes something throw, then shows that a later event still arrives.
 */
#include "platform/gui/guarded_application.h"

#include "platform/core/messages.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/message_pump.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <vector>

namespace qv {
namespace {

// A window whose paint and key handlers throw on their first call.
class TFailingWindow : public QWidget {
public:
  // Counted before the throw, so the failing call is included and the second one succeeds.
  int Paints = 0, Keys = 0;

protected:
  void paintEvent(QPaintEvent*) override {
    // Unwinding destroys the painter and so ends painting on the widget, which leaves it free for
    // the next paint.
    QPainter painter(this);
    if (Paints++ == 0) throw std::runtime_error("paint failed");
    painter.fillRect(rect(), Qt::blue);
  }
  void keyPressEvent(QKeyEvent*) override {
    if (Keys++ == 0) throw std::logic_error("key failed");
  }
};

class GuardedApplicationTest : public ::testing::Test {
protected:
  GuardedApplicationTest() {
    TestApplication();
    previous_ = SetApplicationExceptionHandler([this](const std::string& message) { handled.push_back(message); });
  }
  // The handler captures this, so it has to be replaced before handled is destroyed.
  ~GuardedApplicationTest() override { SetApplicationExceptionHandler(previous_); }

  std::vector<std::string> handled;

private:
  TApplicationExceptionHandler previous_;
};

TEST_F(GuardedApplicationTest, APaintOrKeyHandlerThatThrowsIsHandledAndTheWindowGoesOn) {
  TFailingWindow window;
  window.resize(40, 30);
  RenderWidget(window);
  EXPECT_EQ(SamplePixel(RenderWidget(window), 20, 15), 0xFF0000u);  // blue as TColor
  EXPECT_EQ(window.Paints, 2);
  for (int i = 0; i < 2; ++i) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // sendEvent delivers at once, so the first press's exception must be caught before this call
    // returns for the second press to be sent.
    QCoreApplication::sendEvent(&window, &press);
  }
  EXPECT_EQ(window.Keys, 2);
  EXPECT_EQ(handled, (std::vector<std::string>{"paint failed", "key failed"}));
}

TEST_F(GuardedApplicationTest, TimersAndQueuedCallsThatThrowLeaveTheLoopRunning) {
  bool later = false;
  // A timer of its own: a single-shot one of Qt's would be left behind by its failed call.
  QTimer failing;
  failing.setSingleShot(true);
  // Not a std::exception, so it has no text of its own and is reported as "unknown exception".
  QObject::connect(&failing, &QTimer::timeout, [] { throw 42; });
  failing.start(0);
  QMetaObject::invokeMethod(qApp, [] { throw std::runtime_error("queued call failed"); }, Qt::QueuedConnection);
  QTimer::singleShot(5, [&] { later = true; });
  EXPECT_TRUE(ProcessEventsUntil([&] { return later; }));
  // Sorted because the test does not depend on whether the timer or the queued call runs first.
  std::ranges::sort(handled);
  EXPECT_EQ(handled, (std::vector<std::string>{"queued call failed", "unknown exception"}));
}

TEST_F(GuardedApplicationTest, MessagesBehindOneWhoseHandlerThrowsAreStillDelivered) {
  TQtMessagePump pump;
  std::vector<WPARAM> delivered;
  const HWND window = AllocateHWnd([&](UINT, WPARAM w, LPARAM) -> LRESULT {
    // Recorded before the throw, so the failing message counts towards the three awaited below.
    delivered.push_back(w);
    if (w == 1) throw std::runtime_error("message failed");
    return 0;
  });
  for (WPARAM w : {1, 2, 3}) PostMessage(window, WM_USER, w, 0);
  EXPECT_TRUE(ProcessEventsUntil([&] { return delivered.size() == 3; }));
  EXPECT_EQ(handled, (std::vector<std::string>{"message failed"}));
  DeallocateHWnd(window);
}

TEST_F(GuardedApplicationTest, AHandlerThatFailsItselfLeavesTheLoopRunning) {
  // Takes the place of the fixture's handler, so handled stays empty and only the later timer
  // shows that the loop survived. The fixture's destructor still restores the handler from before
  // the test.
  SetApplicationExceptionHandler([](const std::string&) { throw std::runtime_error("handler failed"); });
  bool later = false;
  QTimer failing;
  failing.setSingleShot(true);
  QObject::connect(&failing, &QTimer::timeout, [] { throw std::runtime_error("timer failed"); });
  failing.start(0);
  QTimer::singleShot(5, [&] { later = true; });
  EXPECT_TRUE(ProcessEventsUntil([&] { return later; }));
}

}  // namespace
}  // namespace qv
