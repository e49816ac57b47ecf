#include "platform/core/threads.h"

#include "platform/core/diagnostics.h"
#include "platform/core/message_queue.h"

#include <cxxabi.h>
#include <malloc.h>
#include <pthread.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

namespace qv {
namespace {

// The threads allocate from the one heap of the process. A heap of a thread's own grows a few
// pages at a time, one system call each: a loader that builds a week of records would spend a
// good part of its time growing it, where the process heap grows in large steps.
void ShareTheProcessHeap() {
  static std::once_flag once;
  std::call_once(once, [] { mallopt(M_ARENA_MAX, 1); });
}

}  // namespace

void TCriticalSection::Enter() { mutex_.lock(); }

void TCriticalSection::Leave() { mutex_.unlock(); }

bool TCriticalSection::TryEnter() { return mutex_.try_lock(); }

TCriticalSectionGuard::TCriticalSectionGuard(TCriticalSection& section) : section_(section) {
  section_.Enter();
}

TCriticalSectionGuard::~TCriticalSectionGuard() { section_.Leave(); }

TEvent::TEvent(bool manualReset, bool initialState)
    : manualReset_(manualReset), signaled_(initialState) {}

// Notifies under the lock: a released waiter may destroy the event as soon as it may run.
void TEvent::SetEvent() {
  std::lock_guard guard(lock_);
  signaled_ = true;
  changed_.notify_all();
}

void TEvent::ResetEvent() {
  std::lock_guard guard(lock_);
  signaled_ = false;
}

TWaitResult TEvent::WaitFor(int timeoutMs) {
  std::unique_lock lock(lock_);
  const auto signaled = [this] { return signaled_; };
  if (timeoutMs < 0) {
    changed_.wait(lock, signaled);
  } else if (!changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), signaled)) {
    return TWaitResult::Timeout;
  }
  if (!manualReset_) signaled_ = false;
  return TWaitResult::Signaled;
}

namespace {

// False when refused; a refusal that `expected` answers for (asked once the call is refused)
// stays out of the log.
bool RunOnMainThread(const std::function<void()>& call, const std::function<bool()>& expected) {
  if (IsMainThread()) {
    call();
    return true;
  }
  const auto result = TMessageQueue::Main()->Call(0, [&call] {
    call();
    return LRESULT{0};
  });
  if (result.outcome == TCallOutcome::Ran) return true;
  if (!expected || !expected()) {
    PlatformLog(LogWarning,
                "synchronised call refused: the main thread is waiting for this thread to end");
  }
  return false;
}

// The thread carries its class's name (without namespaces, the system's 15 characters at most),
// so that top, a debugger or /proc tell the program's threads apart.
void NameThread(std::thread& thread, const std::type_info& type) {
  int status = 0;
  const std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  std::string name = status == 0 ? demangled.get() : type.name();
  if (const auto colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
  pthread_setname_np(thread.native_handle(), name.substr(0, 15).c_str());
}

}  // namespace

bool Synchronize(std::function<void()> call) { return RunOnMainThread(call, nullptr); }

TThread::~TThread() {
  Terminate();
  WaitFor();
}

void TThread::Start() {
  std::lock_guard guard(threadLock_);
  if (started_) return;
  started_ = true;
  ShareTheProcessHeap();
  thread_ = std::thread(&TThread::Run, this);
  // Named here, where the object is whole: a self-freeing thread leaves only under this lock.
  NameThread(thread_, typeid(*this));
}

// Notifies under the lock, which a self-freeing thread takes before it deletes itself.
void TThread::Terminate() {
  std::lock_guard guard(holdLock_);
  terminated_ = true;
  holdChanged_.notify_all();
}

bool TThread::Terminated() const { return terminated_; }

void TThread::WaitFor() {
  std::lock_guard guard(threadLock_);
  if (!thread_.joinable()) return;
  const auto waiting = TMessageQueue::Current();
  const auto id = thread_.get_id();
  waiting->BeginJoin(id);
  thread_.join();
  waiting->EndJoin(id);
}

bool TThread::WaitFor(int timeoutMs) {
  {
    std::lock_guard guard(threadLock_);
    if (!thread_.joinable()) return true;
    const auto waiting = TMessageQueue::Current();
    const auto id = thread_.get_id();
    waiting->BeginJoin(id);
    bool ended = false;
    {
      std::unique_lock lock(holdLock_);
      ended = endedChanged_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return ended_; });
    }
    waiting->EndJoin(id);
    if (!ended) return false;
  }
  WaitFor();
  return true;
}

void TThread::Abandon() {
  std::lock_guard guard(threadLock_);
  if (thread_.joinable()) thread_.detach();
}

void TThread::Suspend() {
  std::lock_guard guard(holdLock_);
  held_ = true;
}

void TThread::Resume() {
  std::lock_guard guard(holdLock_);
  held_ = false;
  holdChanged_.notify_all();
}

bool TThread::Suspended() const {
  std::lock_guard guard(holdLock_);
  return held_;
}

void TThread::CheckHold() {
  std::unique_lock lock(holdLock_);
  holdChanged_.wait(lock, [this] { return !held_ || terminated_; });
}

// A thread told to end whose call meets the main thread's wait for it (a calendar freed while it
// glides, the cache freed while its loader hands back) is refused as it should be.
bool TThread::Synchronize(std::function<void()> call) {
  return RunOnMainThread(call, [this] { return Terminated(); });
}

void TThread::Run() {
  try {
    Execute();
  } catch (const std::exception& error) {
    PlatformLog(LogError, std::string("thread ended by an exception: ") + error.what());
  } catch (...) {
    PlatformLog(LogError, "thread ended by an unknown exception");
  }
  if (!FreeOnTerminate) {
    std::lock_guard guard(holdLock_);
    ended_ = true;
    endedChanged_.notify_all();
    return;
  }
  {
    // Waits for a Start, Terminate or Resume that is still busy with this object elsewhere.
    std::scoped_lock finishing(threadLock_, holdLock_);
    thread_.detach();
  }
  delete this;
}

}  // namespace qv
