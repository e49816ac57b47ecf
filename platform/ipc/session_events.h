#pragma once
// The desktop session's power and time events, the stand-in for the power broadcasts and the
// time-change message: logind's PrepareForSleep signal on the system bus (true before the
// machine sleeps, false once it woke up) and a once-a-second look at the clock that notices
// when the wall time jumps against the tick count (someone set the clock). Main thread only;
// needs a Qt application object, whose event loop delivers both.
#include <cstdint>
#include <functional>
#include <memory>

#include <QDBusConnection>

namespace qv {

class TSessionEvents {
public:
  struct THandlers {
    std::function<void()> Suspend;
    std::function<void()> Resume;
    std::function<void()> TimeChanged;
  };

  static constexpr int ClockCheckIntervalMs = 1000;
  // A wall-time step that differs from the tick count's by more than this is a clock change.
  static constexpr std::int64_t ClockJumpMs = 2000;

  // Listens on the given bus for logind's signal; tests hand a bus of their own.
  explicit TSessionEvents(THandlers handlers, QDBusConnection bus = QDBusConnection::systemBus());
  ~TSessionEvents();
  TSessionEvents(const TSessionEvents&) = delete;
  TSessionEvents& operator=(const TSessionEvents&) = delete;

  // Whether logind's signal can reach us (no system bus: only the clock is watched).
  bool ListensForSleep() const;
  // One look at the clock, as the timer takes it; true when it reported a change.
  bool CheckClock();

  class TReceiver;

private:
  void PrepareForSleep(bool sleeping);

  THandlers handlers_;
  std::unique_ptr<TReceiver> receiver_;
  std::int64_t lastWallMs_ = 0;
  std::int64_t lastTickMs_ = 0;
};

}  // namespace qv
