/*
 * Maps handle numbers to a handler and the queue of the thread that allocated it, and turns
 * messages into work for that queue. A queued message looks its handle up again when it runs, so a
 * handle that went in between yields 0 instead of a handler call. The table's lock covers the
 * table alone and is released before a handler runs or a queue is used. ProcessMessages then runs
 * what has gathered for the calling thread.
 */
#include "platform/core/messages.h"

#include "platform/core/diagnostics.h"
#include "platform/core/message_queue.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace qv {
namespace {

struct TWindow {
  std::shared_ptr<const TMessageHandler> handler;
  std::shared_ptr<TMessageQueue> owner;
};

// Never destroyed: threads that outlive main() may still post.
struct THandleTable {
  std::mutex lock;
  std::unordered_map<HWND, TWindow> windows;
  HWND lastHandle = 0;
};

THandleTable& Handles() {
  static auto& table = *new THandleTable;
  return table;
}

// Returns a copy that shares the handler, so a handler that deallocates its own handle stays alive
// until its call ends.
std::optional<TWindow> LookUp(HWND handle) {
  auto& table = Handles();
  std::lock_guard guard(table.lock);
  const auto found = table.windows.find(handle);
  if (found == table.windows.end()) return std::nullopt;
  return found->second;
}

// Looks the handle up when the message is delivered, so that one which went is skipped.
TMessageQueue::TWork Delivery(HWND handle, UINT msg, WPARAM wParam, LPARAM lParam) {
  return [=]() -> LRESULT {
    const auto window = LookUp(handle);
    return window ? (*window->handler)(msg, wParam, lParam) : 0;
  };
}

struct TRegisteredMessages {
  std::mutex lock;
  std::unordered_map<std::string, UINT> numbers;
};

std::string FoldCase(std::string name) {
  std::ranges::transform(name, name.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

}  // namespace

HWND AllocateHWnd(TMessageHandler handler) {
  if (!handler) return 0;
  TWindow window{std::make_shared<const TMessageHandler>(std::move(handler)),
                 TMessageQueue::Current()};
  auto& table = Handles();
  std::lock_guard guard(table.lock);
  do {
    // Numbers count up and come round from 0xFFFFFFFF to 0, which is skipped as no window, and so
    // are handles still in use.
    ++table.lastHandle;
  } while (table.lastHandle == 0 || table.windows.contains(table.lastHandle));
  table.windows.emplace(table.lastHandle, std::move(window));
  return table.lastHandle;
}

void DeallocateHWnd(HWND handle) {
  auto& table = Handles();
  std::shared_ptr<TMessageQueue> owner;
  {
    std::lock_guard guard(table.lock);
    const auto found = table.windows.find(handle);
    if (found == table.windows.end()) return;
    owner = found->second.owner;
    table.windows.erase(found);
  }
  // Called with the table's lock released: Call holds the queue's lock while its admit check takes
  // the table's, and the opposite order here could deadlock.
  owner->Discard(handle);
}

bool IsWindow(HWND handle) {
  const auto window = LookUp(handle);
  // A thread's end closes its queue but leaves its entries in the table, so both are asked.
  return window && !window->owner->Closed();
}

bool PostMessage(HWND handle, UINT msg, WPARAM wParam, LPARAM lParam) {
  const auto window = LookUp(handle);
  return window && window->owner->Post(handle, Delivery(handle, msg, wParam, lParam));
}

LRESULT SendMessage(HWND handle, UINT msg, WPARAM wParam, LPARAM lParam) {
  const auto window = LookUp(handle);
  if (!window) return 0;
  // On the owner's own thread there is nobody to wait for; the direct call runs ahead of whatever
  // is queued.
  if (window->owner->BelongsToCallingThread()) return (*window->handler)(msg, wParam, lParam);
  // A handle that goes between the look-up and the queueing must not leave the sender waiting.
  const auto result = window->owner->Call(handle, Delivery(handle, msg, wParam, lParam),
                                          [handle] { return LookUp(handle).has_value(); });
  if (result.outcome == TCallOutcome::Refused) {
    PlatformLog(LogWarning, "message " + std::to_string(msg) + " to window " +
                                std::to_string(handle) +
                                " refused: its thread is waiting for the sender to end");
  }
  return result.value;
}

UINT RegisterWindowMessage(const std::string& name) {
  if (name.empty()) return 0;
  static auto& registered = *new TRegisteredMessages;
  std::lock_guard guard(registered.lock);
  // Used only when the name is new: the first name gets 0xC000, the second 0xC001, and the first
  // again in capitals still 0xC000.
  const auto next = static_cast<UINT>(RegisteredMessageBase + registered.numbers.size());
  return registered.numbers.try_emplace(FoldCase(name), next).first->second;
}

int ProcessMessages() { return TMessageQueue::Current()->Pump(); }

bool WaitMessage(int timeoutMs) { return TMessageQueue::Current()->Wait(timeoutMs); }

std::function<void()> SetMessageWakeup(std::function<void()> wakeup) {
  return TMessageQueue::SetWakeup(std::move(wakeup));
}

}  // namespace qv
