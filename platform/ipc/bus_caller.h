#pragma once
// Who is calling over the session bus, as the bus daemon knows it (never as the caller claims),
// and the one check every bus service of the program makes: only the owner's own user may call.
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

// An unknown sender gets a user id no user has, so it never matches an owner.
TIpcSender SenderOfCall(const QDBusMessage& call, const QDBusConnection& bus);
// The user of the program that owns a bus name, for a caller that must know whom it talks to;
// the same id no user has when nobody owns it.
std::uint32_t BusNameUserId(const QDBusConnection& bus, const std::string& name);

// The unique connection name that owns a well-known bus name now; empty when nobody does.
std::string BusNameOwner(const QDBusConnection& bus, const std::string& name);
// Whether the sender of a message is the connection `ownerBusName`: a program's answers are
// taken only from the one that owns the window they claim to come from.
bool SentBy(const TIpcSender* sender, const std::string& ownerBusName);

// Whether a call or a signal comes from a process of this process's own user.
bool FromThisUser(const QDBusMessage& message, const QDBusConnection& bus);

// True when the sender is of `ownerUserId`; otherwise logs the refusal, answers the call with
// AccessDeniedError and gives false.
bool AcceptCallerOfUser(const QDBusMessage& call, const QDBusConnection& bus,
                        const TIpcSender& sender, std::uint32_t ownerUserId);

}  // namespace qv
