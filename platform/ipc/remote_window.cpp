/*
 * Sends window messages to another process as blocking D-Bus method calls. Find turns class and
 * title into a bus address, resolves the name to the connection that holds it and gives a window
 * only if that connection runs under the wanted user. The three sending methods pack their
 * parameters and share one helper, which turns each kind of failure into nullopt. A broadcast
 * takes another way: a signal without a receiver, for which no answer is awaited.
 */
#include "platform/ipc/remote_window.h"

#include <unistd.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include "platform/core/diagnostics.h"
#include "platform/ipc/bus_caller.h"
#include "platform/ipc/ipc_window.h"
#include "platform/ipc/session_bus.h"

namespace qv {

namespace {

// An error reply, a time-out and a reply without exactly one value all become nullopt. The caller
// can tell that from a real answer of 0, but cannot tell the failures apart.
std::optional<LRESULT> Call(const TWindowBusAddress& address, const char* member,
                            const QList<QVariant>& arguments, int timeoutMs) {
  QDBusConnection bus = SessionBus();
  if (!bus.isConnected()) return std::nullopt;
  QDBusMessage call = QDBusMessage::createMethodCall(
      QString::fromStdString(address.Service), QString::fromStdString(address.Path),
      QLatin1String(WindowInterface), QLatin1String(member));
  call.setArguments(arguments);
  // Block waits without running the event loop, so this thread serves no incoming calls meanwhile.
  // Two programs that call each other this way from their main threads hold each other up until a
  // time-out.
  const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) {
    return std::nullopt;
  }
  return static_cast<LRESULT>(reply.arguments().front().toLongLong());
}

}  // namespace

std::optional<TRemoteWindow> TRemoteWindow::Find(const std::string& windowClass,
                                                 const std::string& title) {
  return Find(windowClass, title, ::getuid());
}

std::optional<TRemoteWindow> TRemoteWindow::Find(const std::string& windowClass,
                                                 const std::string& title, std::uint32_t userId) {
  QDBusConnection bus = SessionBus();
  if (!bus.isConnected()) return std::nullopt;
  TWindowBusAddress address = WindowBusAddress(windowClass, title);
  std::string owner = BusNameOwner(bus, address.Service);
  // No holder is the ordinary case of a program that is not running, so unlike a foreign holder it
  // is not logged.
  if (owner.empty()) return std::nullopt;
  // Asked of the unique connection: the well-known name could change hands in between.
  const std::uint32_t ownerUser = BusNameUserId(bus, owner);
  if (ownerUser != userId) {
    PlatformLog(LogWarning, "window " + address.Service + " of user " + std::to_string(ownerUser) + " not used");
    return std::nullopt;
  }
  return TRemoteWindow(std::move(address), std::move(owner));
}

// Compares with the connection kept by Find. A program that restarts gets a new connection name,
// so its messages count again only after a new Find.
bool TRemoteWindow::SentCurrentMessage() const { return SentBy(CurrentIpcSender(), owner_); }

// The casts fix the D-Bus types: 32 bits unsigned for the message, 64 unsigned for wParam, 64
// signed for lParam. An lParam of -1 therefore arrives as -1.
std::optional<LRESULT> TRemoteWindow::Send(UINT msg, WPARAM wParam, LPARAM lParam,
                                           int timeoutMs) const {
  return Call(address_, "SendMessage",
              {QVariant::fromValue(static_cast<uint>(msg)),
               QVariant::fromValue(static_cast<qulonglong>(wParam)),
               QVariant::fromValue(static_cast<qlonglong>(lParam))},
              timeoutMs);
}

std::optional<LRESULT> TRemoteWindow::SendNamed(const std::string& name, WPARAM wParam,
                                                LPARAM lParam, int timeoutMs) const {
  return Call(address_, "SendNamedMessage",
              {QVariant::fromValue(QString::fromStdString(name)),
               QVariant::fromValue(static_cast<qulonglong>(wParam)),
               QVariant::fromValue(static_cast<qlonglong>(lParam))},
              timeoutMs);
}

std::optional<LRESULT> TRemoteWindow::CopyData(std::uintptr_t dwData, const std::string& bytes,
                                               int timeoutMs) const {
  // The size is passed along, so zero bytes inside the data do not end it early.
  return Call(address_, "CopyData",
              {QVariant::fromValue(static_cast<qulonglong>(dwData)),
               QVariant::fromValue(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())))},
              timeoutMs);
}

bool BroadcastNamedMessage(const std::string& name, WPARAM wParam, LPARAM lParam) {
  QDBusConnection bus = SessionBus();
  if (!bus.isConnected()) return false;
  QDBusMessage signal = QDBusMessage::createSignal(QLatin1String(BroadcastObjectPath),
                                                   QLatin1String(BroadcastInterface),
                                                   QLatin1String(BroadcastSignal));
  signal << QString::fromStdString(name) << static_cast<qulonglong>(wParam)
         << static_cast<qlonglong>(lParam);
  // True means only that the signal was queued for sending, not that anyone listens.
  return bus.send(signal);
}

}  // namespace qv
