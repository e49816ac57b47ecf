/*
 * Turns logind's sleep signal and jumps of the wall clock into calls of the owner's handlers. A
 * receiver object takes the bus signal in a Qt slot and holds the repeating timer; both lead back
 * into the owner. The last wall and tick times are shared: each look at the clock compares with
 * them and renews them, and waking up renews them too.
 */
#include "platform/ipc/session_events.h"

#include "platform/core/clock.h"

#include <QObject>
#include <QTimer>

namespace qv {
namespace {

constexpr char LogindService[] = "org.freedesktop.login1";
constexpr char LogindPath[] = "/org/freedesktop/login1";
constexpr char LogindManager[] = "org.freedesktop.login1.Manager";

std::int64_t WallMs() { return DateTimeToUnixMilliseconds(NowUtc()); }
std::int64_t TickMs() { return static_cast<std::int64_t>(GetTickCount64()); }

}  // namespace

class TSessionEvents::TReceiver : public QObject {
  Q_OBJECT
public:
  explicit TReceiver(TSessionEvents& owner) : owner_(owner) {}
  QTimer clockTimer;
  bool listening = false;

public slots:
  void PrepareForSleep(bool sleeping) { owner_.PrepareForSleep(sleeping); }

private:
  TSessionEvents& owner_;
};

TSessionEvents::TSessionEvents(THandlers handlers, QDBusConnection bus)
    : handlers_(std::move(handlers)), receiver_(std::make_unique<TReceiver>(*this)),
      lastWallMs_(WallMs()), lastTickMs_(TickMs()) {
  // Any sender may emit the signal under logind's path; only logind's own name counts.
  if (bus.isConnected())
    receiver_->listening = bus.connect(LogindService, LogindPath, LogindManager, "PrepareForSleep", "b",
                                       receiver_.get(), SLOT(PrepareForSleep(bool)));
  receiver_->clockTimer.setInterval(ClockCheckIntervalMs);
  QObject::connect(&receiver_->clockTimer, &QTimer::timeout, [this] { CheckClock(); });
  receiver_->clockTimer.start();
}

// Defaulted here because unique_ptr needs the complete TReceiver to delete it.
TSessionEvents::~TSessionEvents() = default;

bool TSessionEvents::ListensForSleep() const { return receiver_->listening; }

bool TSessionEvents::CheckClock() {
  const std::int64_t wall = WallMs();
  const std::int64_t tick = TickMs();
  // If the clock is set an hour ahead between two looks 1000 ms apart, this is 3601000 - 1000 =
  // 3600000, a change; a drift of exactly 2000 is not.
  const std::int64_t drift = (wall - lastWallMs_) - (tick - lastTickMs_);
  // Renewed on each look, even below the limit, so a jump is reported once and small drifts do not
  // add up.
  lastWallMs_ = wall;
  lastTickMs_ = tick;
  if (drift <= ClockJumpMs && drift >= -ClockJumpMs) return false;
  if (handlers_.TimeChanged) handlers_.TimeChanged();
  return true;
}

void TSessionEvents::PrepareForSleep(bool sleeping) {
  if (sleeping) {
    if (handlers_.Suspend) handlers_.Suspend();
    return;
  }
  // The tick count stands still while the machine sleeps; the wall time's step over the sleep
  // is no clock change.
  lastWallMs_ = WallMs();
  lastTickMs_ = TickMs();
  if (handlers_.Resume) handlers_.Resume();
}

}  // namespace qv

#include "session_events.moc"
