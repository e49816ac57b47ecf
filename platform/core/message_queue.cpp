/*
 * Carries work to an owning thread in two lists under one lock: calls, whose callers wait, and
 * posted messages, which nobody waits for. The owner runs calls from Pump, or from ServeUntil
 * while it waits for an answer of its own; posted messages run from Pump alone. Answers come back
 * through the caller's queue, whose condition variable thus signals both new work and finished
 * calls. Closing, discarding and joining take waiting calls out and answer them unrun, so their
 * callers go on.
 */
#include "platform/core/message_queue.h"

#include "platform/core/main_thread.h"

#include <algorithm>
#include <chrono>
#include <iterator>

namespace qv {
namespace {

// Never destroyed: threads that outlive main() may still post to the main thread.
struct TWakeup {
  std::mutex lock;
  std::function<void()> function;
};

TWakeup& Wakeup() {
  static auto& wakeup = *new TWakeup;
  return wakeup;
}

struct TThreadQueueHolder {
  std::shared_ptr<TMessageQueue> queue =
      std::make_shared<TMessageQueue>(std::this_thread::get_id());
  // The queue may outlive the thread, as window entries and waiting callers share it; closing it
  // makes later posts and calls fail at once.
  ~TThreadQueueHolder() { queue->Close(); }
};

}  // namespace

TMessageQueue::TMessageQueue(std::thread::id owner) : owner_(owner) {}

std::shared_ptr<TMessageQueue> TMessageQueue::Current() {
  if (IsMainThread()) return Main();
  thread_local const TThreadQueueHolder holder;
  return holder.queue;
}

std::shared_ptr<TMessageQueue> TMessageQueue::Main() {
  static const auto& queue = *new std::shared_ptr<TMessageQueue>(
      std::make_shared<TMessageQueue>(std::thread::id{}));
  return queue;
}

std::function<void()> TMessageQueue::SetWakeup(std::function<void()> wakeup) {
  std::lock_guard guard(Wakeup().lock);
  std::swap(Wakeup().function, wakeup);
  return wakeup;
}

bool TMessageQueue::BelongsToCallingThread() const {
  return owner_ == std::thread::id{} ? IsMainThread() : owner_ == std::this_thread::get_id();
}

bool TMessageQueue::Closed() const {
  std::lock_guard guard(lock_);
  return closed_;
}

bool TMessageQueue::Post(HWND target, TWork work) {
  {
    std::lock_guard guard(lock_);
    if (closed_) return false;
    posted_.push_back({target, nextSequence_++, std::move(work)});
  }
  WorkArrived();
  return true;
}

TCallResult TMessageQueue::Call(HWND target, TWork work, const std::function<bool()>& admit) {
  const auto caller = std::this_thread::get_id();
  auto callerQueue = Current();
  auto reply = std::make_shared<TReply>();
  {
    std::lock_guard guard(lock_);
    if (closed_) return {TCallOutcome::Dropped, 0};
    if (std::ranges::find(joining_, caller) != joining_.end()) return {TCallOutcome::Refused, 0};
    if (admit && !admit()) return {TCallOutcome::Dropped, 0};
    calls_.push_back({target, caller, std::move(work), callerQueue, reply});
  }
  WorkArrived();
  auto answer = callerQueue->ServeUntil(*reply);
  if (answer.error) std::rethrow_exception(answer.error);
  return answer.result;
}

void TMessageQueue::Discard(HWND target) {
  auto released = TakeCalls([target](const TPendingCall& call) { return call.target == target; });
  {
    std::lock_guard guard(lock_);
    std::erase_if(posted_, [target](const TPostedMessage& message) {
      return message.target == target;
    });
  }
  Release(released, TCallOutcome::Dropped);
}

void TMessageQueue::BeginJoin(std::thread::id thread) {
  {
    std::lock_guard guard(lock_);
    // Listed before the waiting calls are taken: a call from the thread that comes in between is
    // refused by Call, so none is left unanswered.
    joining_.push_back(thread);
  }
  auto released = TakeCalls([thread](const TPendingCall& call) { return call.caller == thread; });
  Release(released, TCallOutcome::Refused);
}

void TMessageQueue::EndJoin(std::thread::id thread) {
  std::lock_guard guard(lock_);
  // Drops one entry, so a thread named by two BeginJoin calls stays refused until the second
  // EndJoin.
  joining_.erase(std::ranges::find(joining_, thread));
}

void TMessageQueue::Close() {
  {
    std::lock_guard guard(lock_);
    closed_ = true;
    posted_.clear();
  }
  auto released = TakeCalls([](const TPendingCall&) { return true; });
  Release(released, TCallOutcome::Dropped);
}

int TMessageQueue::Pump() {
  std::unique_lock lock(lock_);
  // Posted messages from this number on wait for the next Pump: with 5 and 6 queued the limit is
  // 7, and one posted by a handler gets 7 and stays. Calls have no such limit, since their callers
  // are blocked.
  const auto postedBefore = nextSequence_;
  int ran = 0;
  for (;;) {
    if (!calls_.empty()) {
      auto call = std::move(calls_.front());
      calls_.pop_front();
      lock.unlock();
      RunCall(call);
    } else if (!posted_.empty() && posted_.front().sequence < postedBefore) {
      auto message = std::move(posted_.front());
      posted_.pop_front();
      lock.unlock();
      message.work();
    } else {
      return ran;
    }
    ++ran;
    lock.lock();
  }
}

bool TMessageQueue::Wait(int timeoutMs) {
  std::unique_lock lock(lock_);
  const auto pending = [this] { return !calls_.empty() || !posted_.empty(); };
  if (timeoutMs < 0) {
    changed_.wait(lock, pending);
    return true;
  }
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), pending);
}

// The calling code must not hold its queue's lock: for a call into the caller's own queue,
// callerQueue is that same queue, and its mutex cannot be locked twice.
void TMessageQueue::Complete(TPendingCall& call, TCallResult result, std::exception_ptr error) {
  {
    std::lock_guard guard(call.callerQueue->lock_);
    call.reply->result = result;
    call.reply->error = std::move(error);
    call.reply->done = true;
  }
  call.callerQueue->changed_.notify_all();
}

void TMessageQueue::RunCall(TPendingCall& call) {
  TCallResult result{TCallOutcome::Ran, 0};
  std::exception_ptr error;
  try {
    result.value = call.work();
  } catch (...) {
    // The exception belongs to the caller, so it travels in the reply rather than through the
    // owner's loop; without the catch the caller would get no answer.
    error = std::current_exception();
  }
  Complete(call, result, std::move(error));
}

void TMessageQueue::Release(std::vector<TPendingCall>& calls, TCallOutcome outcome) {
  for (auto& call : calls) Complete(call, {outcome, 0}, nullptr);
}

std::vector<TMessageQueue::TPendingCall> TMessageQueue::TakeCalls(
    const std::function<bool(const TPendingCall&)>& which) {
  std::lock_guard guard(lock_);
  std::vector<TPendingCall> taken;
  // Both groups keep their order: with calls from A, B, A, taking those of A leaves B and returns
  // the two of A, oldest first.
  const auto first = std::stable_partition(calls_.begin(), calls_.end(),
                                           [&](const TPendingCall& call) { return !which(call); });
  std::move(first, calls_.end(), std::back_inserter(taken));
  calls_.erase(first, calls_.end());
  return taken;
}

// Takes the answer out under the lock, so the runner's copy of the reply holds nothing the
// caller still uses when it lets go of it.
TMessageQueue::TReply TMessageQueue::ServeUntil(TReply& reply) {
  std::unique_lock lock(lock_);
  // Serving calls here lets two threads that call each other both finish. Posted messages stay
  // queued, and once the answer is there so do further calls.
  while (!reply.done) {
    if (calls_.empty()) {
      changed_.wait(lock);
      continue;
    }
    auto call = std::move(calls_.front());
    calls_.pop_front();
    lock.unlock();
    RunCall(call);
    lock.lock();
  }
  return std::move(reply);
}

void TMessageQueue::WorkArrived() {
  changed_.notify_all();
  if (owner_ != std::thread::id{}) return;
  std::function<void()> wakeup;
  {
    std::lock_guard guard(Wakeup().lock);
    // Copied so that it runs with no lock held and may itself call SetWakeup.
    wakeup = Wakeup().function;
  }
  if (wakeup) wakeup();
}

}  // namespace qv
