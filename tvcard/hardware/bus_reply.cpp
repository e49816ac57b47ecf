/*
 * Matches requests with answers that arrive on another thread. Each waiter lists a record from its
 * own stack, and one mutex guards both the list and the answers in it.
 */
#include "tvcard/hardware/bus_reply.h"

namespace qv {

std::optional<std::int32_t> TBusReply::Await(std::optional<std::int32_t> wanted,
                                             std::chrono::milliseconds timeout,
                                             const std::function<void()>& post) {
  TPending pending{wanted, std::nullopt};
  std::unique_lock lock(mutex_);
  // Listed before `post` runs, so an answer arriving during that call is kept. The mutex is free
  // meanwhile because Arrive needs it.
  const auto entry = pending_.insert(pending_.end(), &pending);
  lock.unlock();
  post();
  lock.lock();
  arrived_.wait_for(lock, timeout, [&] { return pending.answer.has_value(); });
  pending_.erase(entry);
  return pending.answer;
}

void TBusReply::Arrive(std::int32_t value) {
  std::lock_guard lock(mutex_);
  for (TPending* pending : pending_) {
    if (!pending->answer && (!pending->wanted || *pending->wanted == value))
      pending->answer = value;
  }
  arrived_.notify_all();
}

}  // namespace qv
