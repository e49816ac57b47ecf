/*
 * Passes driver messages to the callbacks of this process and, through the session link, to other
 * processes. Posted and received messages share one queue, which a single thread empties, so
 * callbacks run one at a time. Card claims go another way: a local table answers first, and the
 * link is asked only for a card nobody here holds.
 */
#include "peers/fakewdrk/message_bus.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "peers/fakewdrk/session_link.h"

namespace qv {
namespace {

class TMessageBus {
public:
  TMessageBus()
      : link_(std::make_unique<TSessionLink>([this](const HardwareMessage& m) { Enqueue(m); })) {}
  ~TMessageBus() {
    // The link goes first so that its thread can no longer enqueue; messages still queued at the
    // stop are dropped.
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
    // The bus thread already holds delivering_ while it runs callbacks, so locking it again there
    // would deadlock.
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

  bool Claim(const void* owner, std::int32_t hardwareCode) {
    std::lock_guard lock(cardsMutex_);
    if (cards_.contains(hardwareCode)) return cards_[hardwareCode] == owner;
    if (!link_->Claim(CardName(hardwareCode))) return false;
    cards_[hardwareCode] = owner;
    return true;
  }

  void Release(const void* owner) {
    std::lock_guard lock(cardsMutex_);
    for (auto card = cards_.begin(); card != cards_.end();) {
      if (card->second != owner) {
        ++card;
        continue;
      }
      link_->Release(CardName(card->first));
      card = cards_.erase(card);
    }
  }

private:
  static std::string CardName(std::int32_t hardwareCode) {
    return "net.ostrel.Quorvane.FakeWdrk.Card" + std::to_string(hardwareCode);
  }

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
      // SetCallback locks delivering_ before mutex_, so mutex_ must be free here. Callbacks that
      // post need it free too.
      lock.unlock();
      {
        std::lock_guard delivery(delivering_);
        std::map<const void*, THardwareMessageCallback> callbacks;
        {
          std::lock_guard copy(mutex_);
          // With a copy, a callback may change the set; the change counts from the next message.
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
  // Separate from mutex_: a claim waits for the link thread, which may itself be waiting for
  // mutex_ in Enqueue.
  std::mutex cardsMutex_;
  std::map<std::int32_t, const void*> cards_;  // the cards this process holds, by their holder
  std::thread thread_;
  // Declared last, because its thread may call Enqueue as soon as it exists.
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

bool ClaimCard(const void* owner, std::int32_t hardwareCode) {
  return Bus().Claim(owner, hardwareCode);
}

void ReleaseCards(const void* owner) { Bus().Release(owner); }

}  // namespace qv
