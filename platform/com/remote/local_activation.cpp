#include "platform/com/remote/local_activation.h"

#include <unistd.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QThread>

#include "platform/com/activation.h"
#include "platform/com/remote/remote_proxy.h"
#include "platform/core/diagnostics.h"
#include "platform/core/paths.h"
#include "platform/core/process.h"
#include "platform/ipc/bus_caller.h"
#include "platform/ipc/bus_names.h"
#include "platform/ipc/session_bus.h"

namespace qv {
namespace {

constexpr int ServerStartMs = 10000;

// The unique name of the program that owns `name`; empty when none does.
QString OwnerOf(QDBusConnection& bus, const QString& name) {
  const auto owner = bus.interface()->serviceOwner(name);
  return owner.isValid() ? owner.value() : QString();
}

QString StartServer(QDBusConnection& bus, const QString& name, const std::string& commandLine) {
  std::vector<std::string> arguments = SplitCommandLine(commandLine);
  if (arguments.empty()) return {};
  const std::string program = NativeFileName(arguments.front());
  arguments.erase(arguments.begin());
  arguments.emplace_back("-Embedding");
  TProcess server = TProcess::Start(program, arguments);
  if (!server.Started()) {
    PlatformLog(LogError, "cannot start the local server \"" + program + "\"");
    return {};
  }
  // The name may also come from another client's start of the same server meanwhile, whose
  // server then wins and ours ends.
  for (const QDeadlineTimer deadline(ServerStartMs); !deadline.hasExpired();) {
    const bool ended = server.WaitFor(0);
    const QString owner = OwnerOf(bus, name);
    if (!owner.isEmpty()) return owner;
    if (ended) break;
    QThread::msleep(5);
  }
  PlatformLog(LogError, "the local server \"" + program + "\" did not take its bus name");
  return {};
}

// S_OK and the object's reference, or why not; RPC_E_DISCONNECTED when the server was just
// ending.
HRESULT CreateOnServer(QDBusConnection& bus, const QString& server, REFCLSID clsid, REFIID riid,
                       TRemoteReference* reference) {
  QDBusMessage call = QDBusMessage::createMethodCall(
      server, QString::fromStdString(ClassObjectPath(clsid)), QLatin1String(ComInterface),
      QStringLiteral("CreateInstance"));
  call << QString::fromStdString(GuidToString(riid));
  const QDBusMessage reply = bus.call(call, QDBus::Block);
  if (reply.type() != QDBusMessage::ReplyMessage) {
    return reply.errorName() == QLatin1String(AccessDeniedError) ? E_ACCESSDENIED
                                                                 : RPC_E_DISCONNECTED;
  }
  const QList<QVariant> answer = reply.arguments();
  if (answer.size() != 2) return RPC_E_INVALID_DATA;
  const HRESULT hr = answer[0].toInt();
  if (SUCCEEDED(hr)) *reference = {server.toStdString(), answer[1].toString().toStdString()};
  return hr;
}

}  // namespace

void EnableLocalServers() { SetLocalServerActivator(&CreateLocalServerInstance); }

HRESULT CreateLocalServerInstance(REFCLSID clsid, const std::string& commandLine, REFIID riid,
                                  void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  const TInterfaceMarshaller* marshaller = FindInterfaceMarshaller(riid);
  if (marshaller == nullptr) return E_NOINTERFACE;
  QDBusConnection bus = SessionBus();
  if (!bus.isConnected()) return CO_E_SERVER_EXEC_FAILURE;
  const QString name = QString::fromStdString(ClassBusName(clsid));
  HRESULT hr = CO_E_SERVER_EXEC_FAILURE;
  // A server that was ending as the call came is followed by a fresh one, once.
  for (int attempt = 0; attempt < 2; ++attempt) {
    QString server = OwnerOf(bus, name);
    if (server.isEmpty()) server = StartServer(bus, name, commandLine);
    if (server.isEmpty()) return CO_E_SERVER_EXEC_FAILURE;
    // What the call carries goes to a program of this user only.
    if (BusNameUserId(bus, server.toStdString()) != ::getuid()) {
      PlatformLog(LogError, "the bus name " + name.toStdString() + " is held by another user");
      return E_ACCESSDENIED;
    }
    TRemoteReference reference;
    hr = CreateOnServer(bus, server, clsid, riid, &reference);
    if (SUCCEEDED(hr)) {
      *object = marshaller->createProxy(reference);
      return S_OK;
    }
    if (hr != RPC_E_DISCONNECTED) return hr;
    // Wait until the ending server has given up the name.
    for (const QDeadlineTimer deadline(ServerStartMs);
         OwnerOf(bus, name) == server && !deadline.hasExpired(); QThread::msleep(5)) {
    }
  }
  return hr;
}

}  // namespace qv
