/*
 * Filters the calls that reach the object by type and interface, moves them to the object's own
 * thread, and looks up the sender there before Answer sees the call. Since the lookup runs on that
 * one thread, the sender map needs no lock.
 */
#include "platform/ipc/user_bus_object.h"

#include <unistd.h>

#include <QMetaObject>
#include <QThread>

namespace qv {
namespace {

constexpr std::size_t MaxKnownSenders = 64;

}  // namespace

TUserBusObject::TUserBusObject(const char* interfaceName, const char* introspection)
    : interfaceName_(interfaceName), introspection_(introspection), ownerUserId_(::getuid()) {}

bool TUserBusObject::handleMessage(const QDBusMessage& message,
                                   const QDBusConnection& connection) {
  if (message.type() != QDBusMessage::MethodCallMessage ||
      message.interface() != QLatin1String(interfaceName_)) {
    // False tells Qt that the call was not taken here.
    return false;
  }
  if (QThread::currentThread() == thread()) {
    Check(message, connection);
  } else {
    // The message and connection are captured by value, because this method returns before the
    // queued call runs.
    QMetaObject::invokeMethod(
        this, [this, message, connection] { Check(message, connection); }, Qt::QueuedConnection);
  }
  return true;
}

QString TUserBusObject::introspect(const QString&) const {
  return QLatin1String(introspection_);
}

void TUserBusObject::Check(const QDBusMessage& message, const QDBusConnection& connection) {
  QDBusConnection bus(connection);
  const auto known = senders_.find(message.service().toStdString());
  // A copy, so clearing the map below leaves it intact for Answer.
  const TIpcSender sender =
      known != senders_.end() ? known->second : SenderOfCall(message, bus);
  // A sender the daemon could not place is asked about again next time.
  if (known == senders_.end() && sender.UserId != static_cast<std::uint32_t>(-1)) {
    // Callers that come and go do not pile up.
    if (senders_.size() >= MaxKnownSenders) senders_.clear();
    senders_.emplace(sender.BusName, sender);
  }
  if (AcceptCallerOfUser(message, bus, sender, ownerUserId_)) Answer(message, bus, sender);
}

}  // namespace qv
