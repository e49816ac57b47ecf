/*
 * Carries bus messages from the driver's callback to the handlers on a worker thread. The callback
 * finds its dispatcher through the slot table, Receive filters and queues the message, and Run
 * takes it out and dispatches it. slotsMutex guards the table, mutex_ the queue, the events and
 * the stop flag. A delivery holds slotsMutex while it takes mutex_, so the two must never be taken
 * the other way round.
 */
#include "tvcard/hardware/message_dispatcher.h"

#include <array>
#include <utility>

#include "platform/com/apartment.h"
#include "tvcard/hardware/wdrk_events.h"
#include "tvcard/hardware/wdrk_video.h"

namespace qv {
namespace {

// The driver calls a plain function without context, so each running dispatcher is reached
// through a function of its own: the slot the function stands for names the dispatcher.
std::mutex slotsMutex;
std::array<MessageDispatcher*, MessageDispatcher::CallbackLimit> slots{};

template <std::size_t Slot>
std::int32_t Deliver(HardwareMessage message) {
  // Held until Receive returns, so FreeSlot waits for a delivery under way and no later one can
  // reach the dispatcher.
  std::lock_guard lock(slotsMutex);
  if (slots[Slot] != nullptr) slots[Slot]->Receive(message);
  return 0;
}

template <std::size_t... Slot>
constexpr std::array<THardwareMessageCallback, sizeof...(Slot)> MakeCallbacks(
    std::index_sequence<Slot...>) {
  // One instance of Deliver for each slot, in order: callbacks[3] looks in slots[3].
  return {&Deliver<Slot>...};
}

constexpr auto callbacks =
    MakeCallbacks(std::make_index_sequence<MessageDispatcher::CallbackLimit>());

int TakeSlot(MessageDispatcher* dispatcher) {
  std::lock_guard lock(slotsMutex);
  for (std::size_t slot = 0; slot < slots.size(); ++slot) {
    if (slots[slot] != nullptr) continue;
    slots[slot] = dispatcher;
    return static_cast<int>(slot);
  }
  return -1;
}

void FreeSlot(int slot) {
  std::lock_guard lock(slotsMutex);
  slots[static_cast<std::size_t>(slot)] = nullptr;
}

}  // namespace

MessageDispatcher::MessageDispatcher(CWdrkVideo& video, IDriverHardware& driver)
    : video_(video), driver_(driver), acceptCode_(video.GetBusHardwareCode()) {}

MessageDispatcher::~MessageDispatcher() { StopDispatch(); }

void MessageDispatcher::Register(std::int32_t code, std::unique_ptr<CWdrkEvent> event) {
  std::lock_guard lock(mutex_);
  events_[code] = std::move(event);
}

bool MessageDispatcher::StartDispatch() {
  if (slot_ >= 0) return true;
  const int slot = TakeSlot(this);
  if (slot < 0) return false;
  {
    std::lock_guard lock(mutex_);
    // Left set by an earlier stop, the flag would end the new worker at once.
    stopping_ = false;
    queue_.clear();
  }
  worker_ = std::thread([this] { Run(); });
  if (SUCCEEDED(driver_.SetMessageCallback(callbacks[static_cast<std::size_t>(slot)]))) {
    slot_ = slot;
    return true;
  }
  // Refused: the steps are undone as in StopDispatch, and slot_ is still -1, so a later start can
  // try again.
  driver_.SetMessageCallback(nullptr);
  FreeSlot(slot);
  EndWorker();
  return false;
}

void MessageDispatcher::StopDispatch() {
  if (slot_ < 0) return;
  driver_.SetMessageCallback(nullptr);
  // Freed before the worker ends, so nothing new comes in while it is being joined.
  FreeSlot(slot_);
  slot_ = -1;
  EndWorker();
}

void MessageDispatcher::EndWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  queued_.notify_all();
  // Waits for a handler still running, so StopDispatch must not be called from a handler: the
  // worker would join itself.
  worker_.join();
}

void MessageDispatcher::Receive(const HardwareMessage& message) {
  if (message.HardwareCode != acceptCode_) return;
  {
    std::lock_guard lock(mutex_);
    if (stopping_ || queue_.size() >= QueueLimit) return;
    const auto event = events_.find(message.Code);
    if (event == events_.end()) return;
    // The queue holds a bare pointer to the event. Replacing an event destroys the old one, which
    // is why Register belongs before StartDispatch.
    queue_.push_back({event->second.get(), message.ProcessId, message.Value});
  }
  queued_.notify_one();
}

void MessageDispatcher::Run() {
  // COM is set up per thread, so the worker does it for the handlers it runs.
  CoInitialize(nullptr);
  std::unique_lock lock(mutex_);
  for (;;) {
    queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) break;
    const TQueued next = queue_.front();
    queue_.pop_front();
    // Released while the handler runs, so that a slow one does not block Receive on the driver's
    // thread.
    lock.unlock();
    next.event->Dispatch(video_, next.processId, next.value);
    lock.lock();
  }
  lock.unlock();
  CoUninitialize();
}

}  // namespace qv
