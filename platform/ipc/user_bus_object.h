#pragma once
// The base of the program's objects on the session bus: it takes the method calls of one
// interface, refuses every caller that is not of the owner's user (by default this process's),
// and answers the rest on the thread the object belongs to (the main thread), one at a time,
// whichever thread the bus delivers them on.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <cstdint>
#include <map>
#include <string>

#include "platform/ipc/bus_caller.h"

namespace qv {

class TUserBusObject : public QDBusVirtualObject {
public:
  // Both texts must outlive the object (string literals).
  TUserBusObject(const char* interfaceName, const char* introspection);

  void SetOwnerUserId(std::uint32_t userId) { ownerUserId_ = userId; }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;
  QString introspect(const QString&) const override;

protected:
  // A call of the owner's user, which the object answers through `bus`.
  virtual void Answer(const QDBusMessage& message, QDBusConnection& bus,
                      const TIpcSender& sender) = 0;

private:
  void Check(const QDBusMessage& message, const QDBusConnection& connection);

  const char* interfaceName_;
  const char* introspection_;
  std::uint32_t ownerUserId_;
  // A unique connection name is never given twice on a bus, so what the daemon said of it
  // holds for the connection's lifetime; this spares two daemon calls per call.
  std::map<std::string, TIpcSender> senders_;
};

}  // namespace qv
