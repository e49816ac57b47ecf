/*
 * Asks the bus daemon who owns a connection name and turns the answers into an accept or refuse
 * decision. SenderOfCall collects the sender's name, user and process, and AcceptCallerOfUser
 * compares that user with the owner and answers a refused call itself. A question the daemon
 * cannot answer gives a value that matches nobody, so doubt leads to refusal.
 */
#include "platform/ipc/bus_caller.h"

#include <unistd.h>

#include <atomic>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include "platform/core/diagnostics.h"
#include "platform/ipc/bus_names.h"

namespace qv {
namespace {

bool IsPowerOfTen(std::uint64_t value) {
  while (value >= 10 && value % 10 == 0) value /= 10;
  // 1000 shrinks to 1 and passes; 1200 stops at 12 and fails, as does 0, which never enters the
  // loop.
  return value == 1;
}

}  // namespace

std::uint32_t BusNameUserId(const QDBusConnection& bus, const std::string& name) {
  const auto uid = bus.interface()->serviceUid(QString::fromStdString(name));
  return uid.isValid() ? uid.value() : static_cast<std::uint32_t>(-1);
}

std::string BusNameOwner(const QDBusConnection& bus, const std::string& name) {
  const auto owner = bus.interface()->serviceOwner(QString::fromStdString(name));
  return owner.isValid() ? owner.value().toStdString() : std::string();
}

bool SentBy(const TIpcSender* sender, const std::string& ownerBusName) {
  // The empty name is ruled out first: it is what BusNameOwner gives for a name without an owner,
  // and it must not match a sender whose name is empty too.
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
  // A flood of refused calls must not fill the log: the first one, then the count at each power
  // of ten.
  static std::atomic<std::uint64_t> refused = 0;
  // The count comes from the atomic increment itself, so two threads refusing at once get
  // different numbers and no power of ten is skipped or logged twice.
  const std::uint64_t count = ++refused;
  if (count == 1)
    PlatformLog(LogWarning, "bus call " + call.member().toStdString() + " from user " +
                                std::to_string(sender.UserId) + " refused");
  else if (IsPowerOfTen(count))
    PlatformLog(LogWarning, "bus calls from other users refused: " + std::to_string(count) + " so far");
  QDBusConnection(bus).send(call.createErrorReply(QLatin1String(AccessDeniedError),
                                                  QStringLiteral("only the same user may call")));
  // The error reply has been sent by now, so a caller that gets false must not answer again.
  return false;
}

}  // namespace qv
