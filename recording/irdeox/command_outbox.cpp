/*
 * Queues commands under a lock and sends them first in, first out on a thread that Post starts and
 * the destructor joins.
 */
#include "recording/irdeox/command_outbox.h"

namespace qv {

TCommandOutbox::~TCommandOutbox() {
  {
    const std::lock_guard guard(lock_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void TCommandOutbox::Post(std::int32_t Command, std::string Text) {
  {
    const std::lock_guard guard(lock_);
    queue_.emplace_back(Command, std::move(Text));
    // Started with the first command: most recorders never send one.
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

void TCommandOutbox::Run() {
  std::unique_lock guard(lock_);
  while (true) {
    wake_.wait(guard, [this] { return stopping_ || !queue_.empty(); });
    // Woken with an empty queue means stopping, so commands still queued at destruction are sent
    // first.
    if (queue_.empty()) return;
    const auto [command, text] = std::move(queue_.front());
    queue_.pop_front();
    // Post must not have to wait for a running send.
    guard.unlock();
    send_(command, text);
    guard.lock();
  }
}

}  // namespace qv
