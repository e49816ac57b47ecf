/*
 * Checks that messages posted or sent by a worker thread, and calls handed over with Synchronize,
 * are carried out on the main thread while a Qt event loop runs there, be it a plain loop or that
 * of a modal dialog. Each test creates the pump first, lets a worker act while the loop runs under
 * a time limit, and joins the worker before it checks the plain variables.
 */
#include "platform/gui/message_pump.h"

#include "platform/core/messages.h"
#include "platform/core/threads.h"
#include "platform/gui/gui_test_harness.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <thread>
#include <vector>

namespace qv {
namespace {

constexpr UINT WM_TEST = WM_USER + 7;

class MessagePumpTest : public ::testing::Test {
protected:
  void SetUp() override { TestApplication(); }

  // Runs the Qt loop until done() holds or a generous limit passes; returns done().
  static bool RunLoopUntil(const std::function<bool()>& done) {
    // The condition is polled every millisecond and the single shot bounds the wait at five
    // seconds. Asking done() again after the loop tells success from a timeout.
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (done()) loop.quit();
    });
    poll.start(1);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
  }

  // Joins a worker that may still wait for the main thread, serving it by hand, so that a pump
  // that failed shows as failed expectations rather than a hang.
  static void Join(std::thread& worker, const std::atomic<bool>& done) {
    while (!done) {
      WaitMessage(10);
      ProcessMessages();
    }
    worker.join();
  }
};

TEST_F(MessagePumpTest, PostedAndSentMessagesFromAWorkerArriveOnTheQtLoop) {
  TQtMessagePump pump;
  const auto mainThread = std::this_thread::get_id();
  std::vector<WPARAM> posted;
  bool handledOnMain = true;
  const HWND window = AllocateHWnd([&](UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
    handledOnMain = handledOnMain && std::this_thread::get_id() == mainThread;
    if (msg == WM_TEST) posted.push_back(wParam);
    return lParam * 2;
  });

  std::atomic<LRESULT> sendResult = 0;
  std::atomic<bool> workerDone = false;
  std::thread worker([&] {
    for (WPARAM i = 1; i <= 3; ++i) PostMessage(window, WM_TEST, i, 0);
    // The worker waits here for the handler's answer from the main thread: lParam 21 doubled comes
    // back as 42.
    sendResult = SendMessage(window, WM_TEST + 1, 0, 21);
    workerDone = true;
  });
  // posted needs no lock as long as the handler runs on the main thread, where this condition is
  // evaluated too.
  EXPECT_TRUE(RunLoopUntil([&] { return workerDone && posted.size() == 3; }));
  Join(worker, workerDone);

  EXPECT_EQ(posted, (std::vector<WPARAM>{1, 2, 3}));
  EXPECT_EQ(sendResult, 42);
  EXPECT_TRUE(handledOnMain);
  DeallocateHWnd(window);
}

TEST_F(MessagePumpTest, SynchronizeRunsOnTheMainThreadWhileTheQtLoopRuns) {
  TQtMessagePump pump;
  const auto mainThread = std::this_thread::get_id();
  std::thread::id ranOn;
  std::atomic<bool> result = false, workerDone = false;
  std::thread worker([&] {
    result = Synchronize([&] { ranOn = std::this_thread::get_id(); });
    workerDone = true;
  });
  EXPECT_TRUE(RunLoopUntil([&] { return workerDone.load(); }));
  Join(worker, workerDone);
  EXPECT_TRUE(result);
  EXPECT_EQ(ranOn, mainThread);
}

TEST_F(MessagePumpTest, PostedMessagesArriveInsideAModalDialog) {
  TQtMessagePump pump;
  QDialog dialog;
  bool arrived = false;
  const HWND window = AllocateHWnd([&](UINT, WPARAM, LPARAM) -> LRESULT {
    arrived = true;
    dialog.done(0);
    return 0;
  });
  std::thread worker;
  // The zero timer fires only once exec() below runs the dialog's loop, so the message is posted
  // while the dialog is open.
  QTimer::singleShot(0, [&] { worker = std::thread([&] { PostMessage(window, WM_TEST, 0, 0); }); });
  // Closes the dialog if no message arrives, so that a failure shows at the expectation and not as
  // a hang.
  QTimer::singleShot(5000, &dialog, &QDialog::reject);
  dialog.exec();
  worker.join();
  EXPECT_TRUE(arrived);
  DeallocateHWnd(window);
}

}  // namespace
}  // namespace qv
