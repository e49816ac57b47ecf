#pragma once
// Delivers the main thread's window messages and synchronised calls on the Qt event loop:
// while a pump exists, every message queued for the main thread wakes the loop, which then
// runs ProcessMessages() on the main thread. Nested loops (modal dialogs) deliver them too. A
// message whose handler throws leaves the rest queued and woken; the application object's guard
// handles the exception.
#include <functional>
#include <memory>

namespace qv {

class TQtMessagePump {
public:
  // Create on the main thread while the application object exists, one at a time.
  TQtMessagePump();
  ~TQtMessagePump();
  TQtMessagePump(const TQtMessagePump&) = delete;
  TQtMessagePump& operator=(const TQtMessagePump&) = delete;

private:
  struct TState;
  static void Wake(const std::shared_ptr<TState>& state);

  // Shared with the wake-ups in flight, which may still run after the pump has gone.
  std::shared_ptr<TState> state_;
  std::function<void()> previousWakeup_;
};

}  // namespace qv
