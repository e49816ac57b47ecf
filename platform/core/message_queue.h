#pragma once
// The per-thread queue behind window messages and synchronised calls, used only inside
// platform/core. The main thread's queue lasts for the whole run; any other thread gets one on
// first use, which closes when the thread ends.
#include "platform/core/messages.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace qv {

enum class TCallOutcome {
  Ran,
  Refused,  // the owner is waiting for the calling thread to end
  Dropped,  // the target went or the owning thread ended before the call ran
};

struct TCallResult {
  TCallOutcome outcome = TCallOutcome::Dropped;
  LRESULT value = 0;
};

class TMessageQueue {
public:
  using TWork = std::function<LRESULT()>;

  // `owner` is the owning thread; the default id stands for whichever thread is the main one.
  explicit TMessageQueue(std::thread::id owner);
  TMessageQueue(const TMessageQueue&) = delete;
  TMessageQueue& operator=(const TMessageQueue&) = delete;

  static std::shared_ptr<TMessageQueue> Current();
  static std::shared_ptr<TMessageQueue> Main();
  static std::function<void()> SetWakeup(std::function<void()> wakeup);

  bool BelongsToCallingThread() const;
  bool Closed() const;

  // Queues `work` behind the posted messages; false once the queue is closed.
  bool Post(HWND target, TWork work);
  // Queues `work` ahead of posted messages and waits until the owner has run it, serving the
  // calls made to the calling thread's own queue meanwhile. An exception of `work` is rethrown
  // here. A call into the caller's own queue is run by that wait. `admit`, when given, is asked
  // under the queue's lock just before the call is queued: false drops it (its target went
  // meanwhile, and a Discard for it may already have run).
  TCallResult Call(HWND target, TWork work, const std::function<bool()>& admit = {});
  // Drops posted messages for `target` and releases the callers waiting for it.
  void Discard(HWND target);
  // Refuses calls from `thread` (and releases those already waiting) until EndJoin, because the
  // owner is waiting for that thread to end and would never serve them.
  void BeginJoin(std::thread::id thread);
  void EndJoin(std::thread::id thread);
  // The owning thread ended: refuses further work and releases every waiting caller.
  void Close();

  // Runs the pending calls and the messages posted before it started; returns how many ran.
  int Pump();
  bool Wait(int timeoutMs);

private:
  struct TReply {
    bool done = false;
    TCallResult result;
    std::exception_ptr error;
  };
  struct TPendingCall {
    HWND target = 0;
    std::thread::id caller;
    TWork work;
    std::shared_ptr<TMessageQueue> callerQueue;  // whose lock guards `reply`
    std::shared_ptr<TReply> reply;
  };
  struct TPostedMessage {
    HWND target = 0;
    std::uint64_t sequence = 0;
    TWork work;
  };

  static void Complete(TPendingCall& call, TCallResult result, std::exception_ptr error);
  static void RunCall(TPendingCall& call);
  void Release(std::vector<TPendingCall>& calls, TCallOutcome outcome);
  std::vector<TPendingCall> TakeCalls(const std::function<bool(const TPendingCall&)>& which);
  TReply ServeUntil(TReply& reply);
  void WorkArrived();

  const std::thread::id owner_;
  mutable std::mutex lock_;
  std::condition_variable changed_;
  std::deque<TPendingCall> calls_;
  std::deque<TPostedMessage> posted_;
  std::uint64_t nextSequence_ = 0;
  std::vector<std::thread::id> joining_;
  bool closed_ = false;
};

}  // namespace qv
