#include "platform/ipc/bus_caller.h"

#include <unistd.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include "platform/core/diagnostics.h"
#include "platform/ipc/bus_names.h"

namespace qv {

std::uint32_t BusNameUserId(const QDBusConnection& bus, const std::string& name) {
  const auto uid = bus.interface()->serviceUid(QString::fromStdString(name));
  return uid.isValid() ? uid.value() : static_cast<std::uint32_t>(-1);
}

std::string BusNameOwner(const QDBusConnection& bus, const std::string& name) {
  const auto owner = bus.interface()->serviceOwner(QString::fromStdString(name));
  return owner.isValid() ? owner.value().toStdString() : std::string();
}

bool SentBy(const TIpcSender* sender, const std::string& ownerBusName) {
  return sender != nullptr && !ownerBusName.empty() && sender->BusName == ownerBusName;
}

TIpcSender SenderOfCall(const QDBusMessage& call, const QDBusConnection& bus) {
  TIpcSender sender;
  sender.BusName = call.service().toStdString();
  sender.UserId = BusNameUserId(bus, sender.BusName);
  const auto pid = bus.interface()->servicePid(call.service());
  sender.ProcessId = pid.isValid() ? pid.value() : 0;
  return sender;
}

bool FromThisUser(const QDBusMessage& message, const QDBusConnection& bus) {
  return BusNameUserId(bus, message.service().toStdString()) == ::getuid();
}

bool AcceptCallerOfUser(const QDBusMessage& call, const QDBusConnection& bus,
                        const TIpcSender& sender, std::uint32_t ownerUserId) {
  if (sender.UserId == ownerUserId) return true;
  PlatformLog(LogWarning, "bus call " + call.member().toStdString() + " from user " +
                              std::to_string(sender.UserId) + " refused");
  QDBusConnection(bus).send(call.createErrorReply(QLatin1String(AccessDeniedError),
                                                  QStringLiteral("only the same user may call")));
  return false;
}

}  // namespace qv
