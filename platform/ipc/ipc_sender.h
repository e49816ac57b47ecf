#pragma once
// Who sent a message on the session bus, as the bus daemon knows it (not as the sender claims):
// the one test of whether a call or a signal comes from this user.
#include <cstdint>
#include <string>

class QDBusConnection;
class QDBusMessage;

namespace qv {

struct TIpcSender {
  std::string BusName;  // the sender's unique connection name
  std::uint32_t UserId = 0;
  std::uint32_t ProcessId = 0;
};

// A sender the daemon does not know gets a user id no user has, so it never matches one.
TIpcSender IpcSenderOf(const QDBusMessage& message, const QDBusConnection& bus);
// Whether the message comes from a process of this process's own user.
bool FromThisUser(const QDBusMessage& message, const QDBusConnection& bus);

}  // namespace qv
