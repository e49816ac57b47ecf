/*
 * Exercises locks, events, calls into the main thread and thread objects with real threads. The
 * thread that runs the tests counts as the main one, so a test whose worker calls into it has to
 * pump with WaitMessage and ProcessMessages before it joins; a join that comes first gets the call
 * refused. Workers hand their results over through events or joins, and the log capture turns
 * refusals and escaped exceptions into lines that can be compared.
 */
#include "platform/core/threads.h"

#include "platform/core/diagnostics.h"
#include "platform/core/messages.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace qv {
namespace {

constexpr int Patience = 5000;  // ms; only reached when a test is about to fail
constexpr int Moment = 50;      // ms; how long "does not happen" is watched

class TTestThread : public TThread {
public:
  explicit TTestThread(std::function<void(TTestThread&)> body) : body_(std::move(body)) {}
  // Ends the thread here already: body_ is destroyed before ~TThread runs, and Execute might still
  // be inside it.
  ~TTestThread() override {
    Terminate();
    WaitFor();
  }
  using TThread::CheckHold;
  using TThread::Synchronize;

protected:
  void Execute() override { body_(*this); }

private:
  std::function<void(TTestThread&)> body_;
};

class TLogCapture {
public:
  // The sink is installed while previous_, the last member, is initialised, so lock_ and lines_
  // already exist when a line arrives. The lock is needed because worker threads log too.
  TLogCapture()
      : previous_(SetPlatformLogSink([this](std::uint8_t kind, const std::string& text) {
          std::lock_guard guard(lock_);
          lines_.push_back(std::to_string(kind) + " " + text);
        })) {}
  ~TLogCapture() { SetPlatformLogSink(previous_); }
  std::vector<std::string> lines() {
    std::lock_guard guard(lock_);
    return lines_;
  }

private:
  std::mutex lock_;
  std::vector<std::string> lines_;
  TPlatformLogSink previous_;
};

TEST(Threads, CriticalSectionIsRecursiveAndExcludesOthers) {
  TCriticalSection section;
  // Tries from another thread, because the section is recursive and TryEnter on the holding thread
  // would succeed.
  const auto takenElsewhere = [&] {
    return std::async(std::launch::async, [&] {
      const bool entered = section.TryEnter();
      if (entered) section.Leave();
      return entered;
    }).get();
  };
  {
    TCriticalSectionGuard outer(section);
    TCriticalSectionGuard inner(section);
    EXPECT_TRUE(section.TryEnter());
    section.Leave();
    EXPECT_FALSE(takenElsewhere());
  }
  EXPECT_TRUE(takenElsewhere());
}

TEST(Threads, EventResetRules) {
  struct TCase {
    bool manualReset;
    bool initialState;
    std::vector<TWaitResult> waits;  // three waits of 0 ms
  };
  const TWaitResult S = TWaitResult::Signaled;
  const TWaitResult T = TWaitResult::Timeout;
  // An automatic event that starts signaled gives S, T, T, as the first wait takes the signal with
  // it; a manual one stays signaled through all three waits.
  for (const auto& [manualReset, initialState, waits] : std::vector<TCase>{
           {true, true, {S, S, S}},
           {false, true, {S, T, T}},
           {true, false, {T, T, T}},
           {false, false, {T, T, T}},
       }) {
    TEvent event(manualReset, initialState);
    std::vector<TWaitResult> seen;
    for (int i = 0; i < 3; ++i) seen.push_back(event.WaitFor(0));
    EXPECT_EQ(seen, waits) << manualReset << initialState;
    event.SetEvent();
    event.ResetEvent();
    EXPECT_EQ(event.WaitFor(Moment), T);
  }
}

TEST(Threads, EventReleasesAWaitOnAnotherThread) {
  TEvent event(false, false);
  auto waited = std::async(std::launch::async, [&] { return event.WaitFor(Patience); });
  // Whether the wait or this call comes first does not matter: the event keeps the signal until a
  // wait takes it.
  event.SetEvent();
  EXPECT_EQ(waited.get(), TWaitResult::Signaled);
  EXPECT_EQ(event.WaitFor(0), TWaitResult::Timeout);
}

TEST(Threads, MainThreadIsTheStartingThreadUntilMoved) {
  EXPECT_TRUE(IsMainThread());
  std::async(std::launch::async, [] {
    EXPECT_FALSE(IsMainThread());
    SetMainThread();
    EXPECT_TRUE(IsMainThread());
  }).get();
  EXPECT_FALSE(IsMainThread());
  // Takes the role back from a thread that has ended; later tests need the test thread to be the
  // main one.
  SetMainThread();
  EXPECT_TRUE(IsMainThread());
}

TEST(Threads, SynchronizeRunsOnTheMainThreadWhileItPumps) {
  std::thread::id ranOn;
  bool synchronized = false;
  TTestThread thread([&](TTestThread& self) {
    synchronized = self.Synchronize([&] { ranOn = std::this_thread::get_id(); });
  });
  thread.Start();

  // Returns once the worker's call is queued. Joining before ProcessMessages has run the call
  // would get it refused and leave synchronized false.
  ASSERT_TRUE(WaitMessage(Patience));
  EXPECT_EQ(ProcessMessages(), 1);
  thread.WaitFor();
  EXPECT_TRUE(synchronized);
  EXPECT_EQ(ranOn, std::this_thread::get_id());

  bool ranAtOnce = false;
  // On the main thread the call runs directly, without a queue or pumping.
  EXPECT_TRUE(Synchronize([&] { ranAtOnce = true; }));
  EXPECT_TRUE(ranAtOnce);
}

TEST(Threads, SynchronizeRethrowsInTheCallingThread) {
  auto outcome = std::async(std::launch::async, [] {
    try {
      Synchronize([] { throw std::runtime_error("bad record"); });
    } catch (const std::runtime_error& error) {
      return std::string(error.what());
    }
    return std::string("no exception");
  });
  ASSERT_TRUE(WaitMessage(Patience));
  // The exception travels to the waiting caller, so the pump returns normally and still counts the
  // call.
  EXPECT_EQ(ProcessMessages(), 1);
  EXPECT_EQ(outcome.get(), "bad record");
}

TEST(Threads, CallsIntoTheMainThreadAreRefusedWhileItWaitsForTheCaller) {
  bool ran = false;
  // The handler answers 1, so a SendMessage result other than 0 means that it ran.
  const HWND window = AllocateHWnd([&](UINT, WPARAM, LPARAM) {
    ran = true;
    return LRESULT{1};
  });
  struct TCase {
    std::function<bool(TTestThread&)> call;  // true when it went through
    std::string refusal;                      // the log line; empty: none
  };
  // The leading 0 is the log kind of a warning, and 1024 is WM_USER (0x400) in decimal.
  const std::vector<TCase> cases{
      {[&](TTestThread&) { return Synchronize([&] { ran = true; }); },
       "0 synchronised call refused: the main thread is waiting for this thread to end"},
      // The thread object's own call: it was told to end, so its refusal is no news.
      {[&](TTestThread& self) { return self.Synchronize([&] { ran = true; }); }, ""},
      {[&](TTestThread&) { return SendMessage(window, WM_USER, 0, 0) != 0; },
       "0 message 1024 to window " + std::to_string(window) +
           " refused: its thread is waiting for the sender to end"},
  };
  for (const auto& [call, refusal] : cases) {
    // The call is already waiting when the main thread starts to wait, or it comes after.
    for (const bool beforeWaiting : {true, false}) {
      TLogCapture log;
      bool wentThrough = true;
      TTestThread thread([&](TTestThread& self) {
        // Terminated turns true shortly before the join, so the call may come just ahead of the
        // wait or during it; it is refused in both cases.
        if (!beforeWaiting) {
          while (!self.Terminated()) std::this_thread::yield();
        }
        wentThrough = call(self);
      });
      thread.Start();
      if (beforeWaiting) {
        // Makes sure that the call is already queued when the join begins.
        ASSERT_TRUE(WaitMessage(Patience));
      }
      thread.Terminate();
      // Announces the join to the message queue before blocking. Without the refusal this thread
      // would wait for the worker and the worker for this thread, for good.
      thread.WaitFor();

      EXPECT_FALSE(wentThrough) << refusal << beforeWaiting;
      EXPECT_EQ(ProcessMessages(), 0);
      EXPECT_FALSE(ran);
      EXPECT_EQ(log.lines(), refusal.empty() ? std::vector<std::string>{} : std::vector<std::string>{refusal});
    }
  }
  DeallocateHWnd(window);
}

TEST(Threads, SuspendHoldsAtTheNextCheck) {
  TEvent step(false, false);
  TEvent stepDone(false, false);
  // A plain int is enough: it is read here only after stepDone or the join has handed the worker's
  // change over.
  int steps = 0;
  TTestThread thread([&](TTestThread& self) {
    while (!self.Terminated()) {
      // The short timeout brings the loop back to Terminated even when no step comes.
      if (step.WaitFor(Moment) == TWaitResult::Timeout) continue;
      self.CheckHold();
      ++steps;
      stepDone.SetEvent();
    }
  });
  thread.Start();
  step.SetEvent();
  ASSERT_EQ(stepDone.WaitFor(Patience), TWaitResult::Signaled);
  EXPECT_EQ(steps, 1);

  // Suspend only sets a flag. The worker still takes the next step event, then stops in CheckHold
  // before counting it.
  thread.Suspend();
  EXPECT_TRUE(thread.Suspended());
  step.SetEvent();
  EXPECT_EQ(stepDone.WaitFor(Moment), TWaitResult::Timeout);
  thread.Resume();
  EXPECT_FALSE(thread.Suspended());
  ASSERT_EQ(stepDone.WaitFor(Patience), TWaitResult::Signaled);
  EXPECT_EQ(steps, 2);

  // Terminate releases the hold, so a held thread still ends.
  thread.Suspend();
  step.SetEvent();
  EXPECT_EQ(stepDone.WaitFor(Moment), TWaitResult::Timeout);
  thread.Terminate();
  // The held step is finished, not dropped: CheckHold returns, steps becomes 3, and only then does
  // the loop see Terminated.
  EXPECT_EQ(stepDone.WaitFor(Patience), TWaitResult::Signaled);
  thread.WaitFor();
  EXPECT_EQ(steps, 3);
}

TEST(Threads, StartsOnceAndReportsAnEscapedException) {
  TLogCapture log;
  int runs = 0;
  TTestThread thread([&](TTestThread&) {
    ++runs;
    throw std::runtime_error("disk gone");
  });
  thread.WaitFor();  // never started: returns at once
  thread.Start();
  // Does nothing, as the object remembers that it was started; runs would otherwise reach 2.
  thread.Start();
  thread.WaitFor();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"1 thread ended by an exception: disk gone"});
}

TEST(Threads, ThreadCarriesItsClassName) {
  std::atomic<pid_t> id = 0;
  TEvent done(true, false);
  TTestThread thread([&](TTestThread&) {
    id = gettid();
    // Keeps the thread alive while its entry under /proc is read.
    done.WaitFor(Patience);
  });
  thread.Start();
  while (id == 0) std::this_thread::yield();
  // Start names the thread before it returns, so the name is in place by now. Namespaces are cut
  // off, and the 11 characters left fit the system's limit of 15.
  std::string name;
  std::ifstream("/proc/self/task/" + std::to_string(id) + "/comm") >> name;
  done.SetEvent();
  thread.WaitFor();
  EXPECT_EQ(name, "TTestThread");
}

TEST(Threads, FreeOnTerminateDeletesItselfAfterExecute) {
  class TSelfFreeing : public TThread {
  public:
    explicit TSelfFreeing(TEvent& freed) : freed_(freed) { FreeOnTerminate = true; }
    // Runs on the thread itself, from the delete at the end of Run, which has detached the thread
    // first so that the base destructor finds nothing to join.
    ~TSelfFreeing() override { freed_.SetEvent(); }

  protected:
    void Execute() override {
      while (!Terminated()) CheckHold();
    }

  private:
    TEvent& freed_;
  };
  TEvent freed(true, false);
  auto* thread = new TSelfFreeing(freed);
  // Held before it starts, so the thread can end only because Terminate lifts the hold. After that
  // call the pointer may already dangle.
  thread->Suspend();
  thread->Start();
  thread->Terminate();  // and forget it
  EXPECT_EQ(freed.WaitFor(Patience), TWaitResult::Signaled);
}

}  // namespace
}  // namespace qv
