/*
 * Carries a proxy's calls to its object's server and blocks the calling thread until the reply.
 * Send makes the bus call and turns bus errors into HRESULTs. RemoteCall and RemoteQueryInterface
 * pack the arguments and check how many values came back, while RemoteRelease ignores the outcome.
 */
#include <QDBusConnection>
#include <QDBusMessage>

#include "platform/com/remote/marshal.h"
#include "platform/com/remote/remote_proxy.h"
#include "platform/ipc/bus_names.h"
#include "platform/ipc/session_bus.h"

namespace qv {
namespace {

QByteArray AsBytes(const std::string& bytes) {
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The reply of one call to the object, or the HRESULT of what went wrong on the way.
HRESULT Send(const TRemoteReference& reference, const char* member, const QList<QVariant>& args,
             QList<QVariant>* answer) {
  QDBusConnection bus = SessionBus();
  if (!bus.isConnected()) return RPC_E_DISCONNECTED;
  QDBusMessage call = QDBusMessage::createMethodCall(
      QString::fromStdString(reference.Server), QString::fromStdString(reference.Path),
      QLatin1String(ComInterface), QLatin1String(member));
  call.setArguments(args);
  const QDBusMessage reply = bus.call(call, QDBus::Block);
  if (reply.type() == QDBusMessage::ReplyMessage) {
    *answer = reply.arguments();
    return S_OK;
  }
  if (reply.errorName() == QLatin1String(AccessDeniedError)) return E_ACCESSDENIED;
  // NoReply leaves open whether the method ran. Other errors, such as an unknown object, count as
  // a lost connection.
  if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply")) {
    return RPC_E_SERVER_DIED;
  }
  return RPC_E_DISCONNECTED;
}

QString IidText(REFIID iid) { return QString::fromStdString(GuidToString(iid)); }

}  // namespace

// The return value tells whether the call got through, `result` what the method answered; both
// outputs stay untouched when the call fails.
HRESULT RemoteCall(const TRemoteReference& reference, REFIID iid, UINT method,
                   const std::string& in, HRESULT* result, std::string* out) {
  if (in.size() > MaximumCallBytes) return RPC_E_INVALID_DATA;
  QList<QVariant> answer;
  const HRESULT sent = Send(reference, "Call",
                            {IidText(iid), QVariant::fromValue(method), AsBytes(in)}, &answer);
  if (FAILED(sent)) return sent;
  if (answer.size() != 2) return RPC_E_INVALID_DATA;
  *result = answer[0].toInt();
  const QByteArray bytes = answer[1].toByteArray();
  out->assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  return S_OK;
}

HRESULT RemoteQueryInterface(const TRemoteReference& reference, REFIID iid, void** object) {
  *object = nullptr;
  const TInterfaceMarshaller* marshaller = FindInterfaceMarshaller(iid);
  // Asked before the server is, which would otherwise count a reference that no proxy could give
  // back.
  if (marshaller == nullptr) return E_NOINTERFACE;
  QList<QVariant> answer;
  const HRESULT sent = Send(reference, "QueryInterface", {IidText(iid)}, &answer);
  if (FAILED(sent)) return sent;
  if (answer.size() != 1) return RPC_E_INVALID_DATA;
  const HRESULT hr = answer[0].toInt();
  // Past this line the server has counted one more reference for this client, and the new proxy
  // takes it over.
  if (FAILED(hr)) return hr;
  *object = marshaller->createProxy(reference);
  return S_OK;
}

void RemoteRelease(const TRemoteReference& reference) {
  QList<QVariant> answer;
  Send(reference, "Release", {}, &answer);
}

}  // namespace qv
