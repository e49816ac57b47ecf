/*
 * Exercises window handles, their message queues and sends between threads. Posted messages wait
 * until the owning thread calls ProcessMessages; a send runs the handler at once on the owner's
 * thread, or waits for that thread's pump when it comes from another. The tests therefore pump by
 * hand and check the returned counts, and where threads meet they wait with WaitMessage first, so
 * that the outcome does not depend on timing.
 */
#include "platform/core/messages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace qv {
namespace {

constexpr int Patience = 5000;  // ms; only reached when a test is about to fail

// A handle of the calling thread that records what it receives as "msg:wParam".
class TRecordingWindow {
public:
  // The handler captures this, which is why the class cannot be copied. received_ is declared
  // before handle_, so the list exists before the handler can be called.
  explicit TRecordingWindow(std::function<LRESULT(UINT, WPARAM, LPARAM)> also = {})
      : handle_(AllocateHWnd([this, also](UINT msg, WPARAM wParam, LPARAM lParam) {
          received_.push_back(std::to_string(msg) + ":" + std::to_string(wParam));
          return also ? also(msg, wParam, lParam) : LRESULT{0};
        })) {}
  ~TRecordingWindow() { DeallocateHWnd(handle_); }
  TRecordingWindow(const TRecordingWindow&) = delete;
  TRecordingWindow& operator=(const TRecordingWindow&) = delete;

  HWND handle() const { return handle_; }
  const std::vector<std::string>& received() const { return received_; }

private:
  std::vector<std::string> received_;
  HWND handle_;
};

TEST(Messages, PostedMessagesArriveInPostOrderAndLaterPostsWait) {
  TRecordingWindow second;
  TRecordingWindow first([&](UINT msg, WPARAM wParam, LPARAM) {
    // Posted while the queue is being worked through, to show that such a message is left for the
    // next ProcessMessages call.
    if (msg == WM_USER && wParam == 1) PostMessage(second.handle(), WM_USER, 9, 0);
    return LRESULT{0};
  });
  EXPECT_TRUE(PostMessage(first.handle(), WM_USER, 1, 0));
  EXPECT_TRUE(PostMessage(second.handle(), WM_USER, 2, 0));
  EXPECT_TRUE(PostMessage(first.handle(), WM_USER + 1, 3, 0));

  EXPECT_EQ(ProcessMessages(), 3);
  // WM_USER is 1024, so "1025:3" is WM_USER + 1 with wParam 3.
  EXPECT_EQ(first.received(), (std::vector<std::string>{"1024:1", "1025:3"}));
  EXPECT_EQ(second.received(), std::vector<std::string>{"1024:2"});
  EXPECT_EQ(ProcessMessages(), 1);
  EXPECT_EQ(second.received(), (std::vector<std::string>{"1024:2", "1024:9"}));
  EXPECT_EQ(ProcessMessages(), 0);
}

TEST(Messages, GoneHandlesSwallowMessages) {
  const HWND handle = AllocateHWnd([](UINT, WPARAM, LPARAM) { return LRESULT{1}; });
  ASSERT_NE(handle, 0u);
  EXPECT_TRUE(IsWindow(handle));
  EXPECT_TRUE(PostMessage(handle, WM_USER, 0, 0));
  DeallocateHWnd(handle);
  EXPECT_EQ(ProcessMessages(), 0);  // the queued message went with the handle

  for (const HWND gone : {handle, HWND{0}, HWND{0xFFFFFFF0}}) {
    EXPECT_FALSE(IsWindow(gone)) << gone;
    EXPECT_FALSE(PostMessage(gone, WM_USER, 0, 0)) << gone;
    EXPECT_EQ(SendMessage(gone, WM_USER, 0, 0), 0) << gone;
  }
  // An empty handler gets no handle.
  EXPECT_EQ(AllocateHWnd(TMessageHandler{}), 0u);
}

TEST(Messages, SendOnTheOwningThreadRunsAtOnceAndMayReenter) {
  HWND self = 0;
  std::vector<std::string> seen;
  self = AllocateHWnd([&](UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
    seen.push_back(std::to_string(wParam));
    if (wParam == 0) return lParam;
    // Sends to itself, then goes away while its own call still runs.
    const LRESULT inner = SendMessage(self, msg, wParam - 1, lParam + 1);
    // Deallocates at the outermost level, after the inner sends have returned; the handler's
    // captures must survive until this call ends.
    if (wParam == 2) DeallocateHWnd(self);
    return inner * 10;
  });
  EXPECT_TRUE(PostMessage(self, WM_USER, 0, 0));

  // The calls carry (2, 5), (1, 6) and (0, 7). The innermost returns 7, and each of the two outer
  // ones multiplies by ten: 70, then 700.
  EXPECT_EQ(SendMessage(self, WM_USER, 2, 5), 700);
  EXPECT_EQ(seen, (std::vector<std::string>{"2", "1", "0"}));
  EXPECT_FALSE(IsWindow(self));
  // The message posted before the send was still queued and went away with the handle.
  EXPECT_EQ(ProcessMessages(), 0);
}

TEST(Messages, CrossThreadSendWaitsForTheOwnersPump) {
  std::thread::id ranOn;
  const HWND handle = AllocateHWnd([&](UINT msg, WPARAM wParam, LPARAM lParam) {
    ranOn = std::this_thread::get_id();
    return static_cast<LRESULT>(msg + wParam) * lParam;
  });
  std::atomic<bool> returned = false;
  auto result = std::async(std::launch::async, [&] {
    const LRESULT value = SendMessage(handle, WM_USER, 6, -2);
    returned = true;
    return value;
  });

  // Returns once the other thread's send has arrived; nothing has run the handler yet, so the
  // sender must still be waiting.
  ASSERT_TRUE(WaitMessage(Patience));
  EXPECT_FALSE(returned);  // the sender waits for this thread
  EXPECT_EQ(ProcessMessages(), 1);
  // (1024 + 6) * -2 = -2060.
  EXPECT_EQ(result.get(), -2060);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  DeallocateHWnd(handle);
}

TEST(Messages, DeallocatingReleasesAWaitingSender) {
  bool ran = false;
  const HWND handle = AllocateHWnd([&](UINT, WPARAM, LPARAM) {
    ran = true;
    return LRESULT{1};
  });
  auto result = std::async(std::launch::async, [&] { return SendMessage(handle, WM_USER, 0, 0); });

  // Makes sure the send is pending before the handle goes. Otherwise it might find the handle
  // already gone and the test would not show that a waiting sender is released.
  ASSERT_TRUE(WaitMessage(Patience));
  DeallocateHWnd(handle);
  EXPECT_EQ(result.get(), 0);
  EXPECT_EQ(ProcessMessages(), 0);
  EXPECT_FALSE(ran);
}

// The main thread sends to the worker, whose handler sends back to the main thread. This finishes
// only if a thread that waits in SendMessage still answers sends that reach it.
TEST(Messages, ThreadsSendingToEachOtherDoNotDeadlock) {
  const HWND mainWindow = AllocateHWnd([](UINT, WPARAM wParam, LPARAM) {
    return static_cast<LRESULT>(wParam) + 1;
  });
  std::promise<HWND> workerWindow;
  std::atomic<bool> stop = false;
  std::thread worker([&] {
    // Answers by asking the main thread, which is itself waiting in a send.
    const HWND own = AllocateHWnd([&](UINT, WPARAM wParam, LPARAM) {
      return SendMessage(mainWindow, WM_USER, wParam * 2, 0);
    });
    workerWindow.set_value(own);
    while (!stop) {
      // The short wait lets the loop look at stop about every 50 ms even when no message comes.
      if (WaitMessage(50)) ProcessMessages();
    }
  });

  const HWND own = workerWindow.get_future().get();
  // The worker doubles 20 to 40 and the main window's handler adds one.
  EXPECT_EQ(SendMessage(own, WM_USER, 20, 0), 41);
  stop = true;
  worker.join();
  // The worker's handle lives on, but its thread has ended.
  EXPECT_FALSE(IsWindow(own));
  EXPECT_FALSE(PostMessage(own, WM_USER, 0, 0));
  EXPECT_EQ(SendMessage(own, WM_USER, 0, 0), 0);
  // Deallocating a handle whose thread has ended, from a different thread, has to be harmless.
  DeallocateHWnd(own);
  DeallocateHWnd(mainWindow);
}

TEST(Messages, RegisteredNumbersAreStableByName) {
  const UINT taskbar = RegisterWindowMessage("TaskbarCreated");
  const UINT other = RegisterWindowMessage("QuorvaneRemindDone");
  EXPECT_GE(taskbar, RegisteredMessageBase);
  EXPECT_GE(other, RegisteredMessageBase);
  EXPECT_NE(taskbar, other);
  // Names match without regard to case, and the worker below gets the same number, so the registry
  // is shared by all threads.
  EXPECT_EQ(RegisterWindowMessage("taskbarcreated"), taskbar);
  auto fromWorker = std::async(std::launch::async, [] {
    return RegisterWindowMessage("TASKBARCREATED");
  });
  EXPECT_EQ(fromWorker.get(), taskbar);
  EXPECT_EQ(RegisterWindowMessage(""), 0u);
}

TEST(Messages, WakeupRunsForEveryMessageQueuedForTheMainThread) {
  std::atomic<int> wakeups = 0;
  // The wake-up may be called on the posting thread, hence the atomic counter.
  auto previous = SetMessageWakeup([&] { ++wakeups; });
  TRecordingWindow window;
  PostMessage(window.handle(), WM_USER, 0, 0);
  // get() waits for the worker, so its post is queued, and counted, before the checks below.
  std::async(std::launch::async, [&] { PostMessage(window.handle(), WM_USER, 1, 0); }).get();
  EXPECT_EQ(SendMessage(window.handle(), WM_USER, 2, 0), 0);  // runs at once, no wake-up
  EXPECT_EQ(wakeups, 2);
  EXPECT_EQ(ProcessMessages(), 2);

  auto sent = std::async(std::launch::async, [&] {
    return SendMessage(window.handle(), WM_USER, 3, 0);
  });
  ASSERT_TRUE(WaitMessage(Patience));
  EXPECT_EQ(ProcessMessages(), 1);
  sent.get();
  EXPECT_EQ(wakeups, 3);
  // The direct send with wParam 2 comes first because it overtook the two posts still waiting in
  // the queue.
  EXPECT_EQ(window.received(),
            (std::vector<std::string>{"1024:2", "1024:0", "1024:1", "1024:3"}));
  // The wake-up refers to the local counter, so it must be replaced before the test returns.
  SetMessageWakeup(previous);
}

}  // namespace
}  // namespace qv
