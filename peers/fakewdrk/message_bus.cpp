#include "peers/fakewdrk/message_bus.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "peers/fakewdrk/session_link.h"

namespace qv {
namespace {

class TMessageBus {
public:
  TMessageBus()
      : link_(std::make_unique<TSessionLink>([this](const HardwareMessage& m) { Enqueue(m); })) {}
  ~TMessageBus() {
    link_.reset();
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    queued_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  void SetCallback(const void* owner, THardwareMessageCallback callback) {
    // Waits for a delivery in flight, unless a callback itself changes the set.
    std::unique_lock delivery(delivering_, std::defer_lock);
    if (std::this_thread::get_id() != busThread_) delivery.lock();
    std::lock_guard lock(mutex_);
    if (callback) {
      callbacks_[owner] = callback;
    } else {
      callbacks_.erase(owner);
    }
  }

  void Post(const HardwareMessage& message) {
    Enqueue(message);
    link_->Send(message);
  }

private:
  void Enqueue(const HardwareMessage& message) {
    std::lock_guard lock(mutex_);
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    queue_.push_back(message);
    queued_.notify_all();
  }

  void Run() {
    busThread_ = std::this_thread::get_id();
    std::unique_lock lock(mutex_);
    for (;;) {
      queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      const HardwareMessage message = queue_.front();
      queue_.pop_front();
      lock.unlock();
      {
        std::lock_guard delivery(delivering_);
        std::map<const void*, THardwareMessageCallback> callbacks;
        {
          std::lock_guard copy(mutex_);
          callbacks = callbacks_;
        }
        for (const auto& [owner, callback] : callbacks) callback(message);
      }
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::mutex delivering_;
  std::atomic<std::thread::id> busThread_;
  std::condition_variable queued_;
  std::deque<HardwareMessage> queue_;
  std::map<const void*, THardwareMessageCallback> callbacks_;
  bool stopping_ = false;
  std::thread thread_;
  std::unique_ptr<TSessionLink> link_;
};

TMessageBus& Bus() {
  static TMessageBus bus;
  return bus;
}

}  // namespace

void SetBusCallback(const void* owner, THardwareMessageCallback callback) {
  Bus().SetCallback(owner, callback);
}

void PostToBus(const HardwareMessage& message) { Bus().Post(message); }

}  // namespace qv
