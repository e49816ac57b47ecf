/*
 * Looks up a message's sender with the bus daemon and compares its user with that of this process.
 */
#include "platform/ipc/ipc_sender.h"

#include <unistd.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace qv {

TIpcSender IpcSenderOf(const QDBusMessage& message, const QDBusConnection& bus) {
  TIpcSender sender;
  sender.BusName = message.service().toStdString();
  QDBusConnectionInterface* daemon = bus.interface();
  const auto uid = daemon->serviceUid(message.service());
  // The largest 32-bit value stands for an unknown user; the field's default of 0 would be root, a
  // real user.
  sender.UserId = uid.isValid() ? uid.value() : static_cast<std::uint32_t>(-1);
  const auto pid = daemon->servicePid(message.service());
  sender.ProcessId = pid.isValid() ? pid.value() : 0;
  return sender;
}

bool FromThisUser(const QDBusMessage& message, const QDBusConnection& bus) {
  return IpcSenderOf(message, bus).UserId == ::getuid();
}

}  // namespace qv
