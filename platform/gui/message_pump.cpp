#include "platform/gui/message_pump.h"

#include "platform/core/messages.h"

#include <atomic>

#include <QCoreApplication>
#include <QMetaObject>

namespace qv {

struct TQtMessagePump::TState {
  // One wake-up at a time is queued; it is cleared before the messages run, so a message that
  // arrives while they run queues the next one.
  std::atomic<bool> wakePending{false};
  std::atomic<bool> active{true};
};

TQtMessagePump::TQtMessagePump()
    : state_(std::make_shared<TState>()), previousWakeup_(SetMessageWakeup([state = state_] { Wake(state); })) {
  // Messages queued before the pump existed had nobody to wake.
  Wake(state_);
}

TQtMessagePump::~TQtMessagePump() {
  state_->active = false;
  SetMessageWakeup(previousWakeup_);
}

void TQtMessagePump::Wake(const std::shared_ptr<TState>& state) {
  QCoreApplication* application = QCoreApplication::instance();
  if (!application || !state->active || state->wakePending.exchange(true)) return;
  QMetaObject::invokeMethod(
      application,
      [state] {
        state->wakePending = false;
        if (!state->active) return;
        try {
          ProcessMessages();
        } catch (...) {
          // The messages behind the failed one still wait: they get a wake-up of their own
          // before the application's guard handles the failure.
          Wake(state);
          throw;
        }
      },
      Qt::QueuedConnection);
}

}  // namespace qv
