#pragma once
// Locks, events and threads as the program's code expects them: recursive critical sections,
// events with manual or automatic reset, calls synchronised onto the main thread, and a thread
// class whose suspension is a cooperative hold.
#include "platform/core/main_thread.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace qv {

// Timeouts are in milliseconds; INFINITE waits without limit.
constexpr int INFINITE = -1;

// Recursive, as on the original platform: the holder may enter again and leaves as often.
class TCriticalSection {
public:
  void Enter();
  void Leave();
  bool TryEnter();

private:
  std::recursive_mutex mutex_;
};

class TCriticalSectionGuard {
public:
  explicit TCriticalSectionGuard(TCriticalSection& section);
  ~TCriticalSectionGuard();
  TCriticalSectionGuard(const TCriticalSectionGuard&) = delete;
  TCriticalSectionGuard& operator=(const TCriticalSectionGuard&) = delete;

private:
  TCriticalSection& section_;
};

enum class TWaitResult { Signaled, Timeout };

class TEvent {
public:
  TEvent(bool manualReset, bool initialState);
  void SetEvent();
  void ResetEvent();
  // A wait released by an automatic-reset event resets it, so each SetEvent releases one wait.
  TWaitResult WaitFor(int timeoutMs = INFINITE);

private:
  const bool manualReset_;
  std::mutex lock_;
  std::condition_variable changed_;
  bool signaled_;
};

// Runs `call` on the main thread and returns once it has run there (at once when called on the
// main thread); an exception of `call` is rethrown here. The main thread runs such calls when
// it pumps its messages (ProcessMessages or the GUI's pump), ahead of posted messages; until it
// pumps, the caller waits. A call from a thread that the main thread is waiting for to end
// (TThread::WaitFor) could never run: it is refused with a warning in the log and false.
bool Synchronize(std::function<void()> call);

// A thread object: derive, override Execute, Start. Execute should watch Terminated() and call
// CheckHold() where it may pause.
class TThread {
public:
  TThread() = default;
  // Terminates and waits for the thread. The derived part is gone by then, so a derived class
  // whose Execute uses its own members stops the thread in its own destructor the same way.
  virtual ~TThread();
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;

  // Starts Execute on a new thread; a thread starts once, later calls do nothing.
  void Start();
  void Terminate();
  bool Terminated() const;
  // Returns once Execute has ended (at once for a thread never started). Meanwhile the thread's
  // synchronised calls and sends to the waiting thread are refused rather than left hanging.
  void WaitFor();
  // The same, for at most timeoutMs; false when the thread still runs then.
  bool WaitFor(int timeoutMs);
  // Gives up a thread that does not end: it runs on unjoined, and the object is no longer
  // waited for. Whoever abandons it keeps the object and what it uses alive.
  void Abandon();
  // A cooperative hold: the thread stops at its next CheckHold() until Resume() or Terminate().
  void Suspend();
  void Resume();
  bool Suspended() const;

  // Set before Start: the object deletes itself when Execute has ended; then nobody else
  // deletes it or waits for it.
  bool FreeOnTerminate = false;

protected:
  virtual void Execute() = 0;
  void CheckHold();
  // As qv::Synchronize; a refusal after Terminate() is what the thread was asked for and is
  // not logged.
  bool Synchronize(std::function<void()> call);

private:
  void Run();

  std::mutex threadLock_;
  std::thread thread_;
  bool started_ = false;
  std::atomic<bool> terminated_ = false;
  mutable std::mutex holdLock_;
  std::condition_variable holdChanged_;
  bool held_ = false;
  bool ended_ = false;
  std::condition_variable endedChanged_;
};

}  // namespace qv
