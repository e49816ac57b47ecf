/*
 * Serves classes on the session bus: each message arrives in Answer, which creates an object under
 * a new path or finds the one at the message's path, checks that the sender holds it, and calls,
 * queries or releases it. These steps share the table of objects, with a reference count for each
 * client. Once releases or vanished clients empty it, End gives up the bus names and quits the
 * event loop. The constructor already registers everything, so Run only sets the idle timer and
 * enters the loop.
 */
#include "platform/com/remote/local_server.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QTimer>
#include <filesystem>
#include <map>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/com/remote/com_bus_names.h"
#include "platform/com/remote/interface_marshaller.h"
#include "platform/core/diagnostics.h"
#include "platform/core/process.h"
#include "platform/ipc/session_bus.h"
#include "platform/ipc/user_bus_object.h"

namespace qv {

namespace {

// The type letters are D-Bus signatures: s a string, i and u a signed and an unsigned 32-bit
// integer, ay a byte array. The argument counts must agree with those Answer tests and with the
// replies built below.
constexpr char Introspection[] =
    "<interface name=\"net.ostrel.Quorvane.Com\">"
    "<method name=\"CreateInstance\"><arg name=\"iid\" type=\"s\" direction=\"in\"/>"
    "<arg name=\"result\" type=\"i\" direction=\"out\"/>"
    "<arg name=\"path\" type=\"s\" direction=\"out\"/></method>"
    "<method name=\"Call\"><arg name=\"iid\" type=\"s\" direction=\"in\"/>"
    "<arg name=\"method\" type=\"u\" direction=\"in\"/>"
    "<arg name=\"in\" type=\"ay\" direction=\"in\"/>"
    "<arg name=\"result\" type=\"i\" direction=\"out\"/>"
    "<arg name=\"out\" type=\"ay\" direction=\"out\"/></method>"
    "<method name=\"QueryInterface\"><arg name=\"iid\" type=\"s\" direction=\"in\"/>"
    "<arg name=\"result\" type=\"i\" direction=\"out\"/></method>"
    "<method name=\"Release\"/>"
    "</interface>";

constexpr char ClassRoot[] = "/Class";
constexpr char ObjectRoot[] = "/Object";

// Stays in the table while some client has a count. A count that reaches zero is erased, so an
// empty map means that nobody holds the object.
struct TServedObject {
  TComPtr<IUnknown> Identity;
  std::map<std::string, ULONG> ReferencesByClient;
};

std::optional<IID> IidOf(const QVariant& text) {
  IID iid{};
  if (IIDFromString(text.toString().toStdString(), &iid) != S_OK) return std::nullopt;
  return iid;
}

}  // namespace

// The objects live on the main thread and take their calls there, one at a time.
class TLocalServer::TBusObject : public TUserBusObject {
public:
  explicit TBusObject(std::span<const TServerClass> classes)
      : TUserBusObject(ComInterface, Introspection), classes_(classes.begin(), classes.end()) {
    watcher_.setConnection(Bus());
    watcher_.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    QObject::connect(&watcher_, &QDBusServiceWatcher::serviceUnregistered,
                     [this](const QString& client) { DropClient(client.toStdString()); });
  }

  static QDBusConnection Bus() { return SessionBus(); }

  bool Register() {
    QDBusConnection bus = Bus();
    if (!bus.isConnected()) {
      PlatformLog(LogError, "no session bus: the local server cannot serve");
      return false;
    }
    // SubPath brings the calls for all paths below both roots to this object, so a served object
    // needs no registration of its own. This comes before the names, because a client may call as
    // soon as it sees a name owned.
    if (!bus.registerVirtualObject(QLatin1String(ClassRoot), this, QDBusConnection::SubPath) ||
        !bus.registerVirtualObject(QLatin1String(ObjectRoot), this, QDBusConnection::SubPath)) {
      return false;
    }
    for (const TServerClass& entry : classes_) {
      const std::string name = ClassBusName(entry.registration.clsid);
      // One name that cannot be had fails the whole server; those already recorded are given back
      // by Unregister in the destructor.
      if (!bus.registerService(QString::fromStdString(name))) {
        PlatformLog(LogWarning, "bus name " + name + " is taken");
        return false;
      }
      names_.push_back(name);
    }
    return true;
  }

  // Runs in End and again in the destructor; clearing names_ leaves no name for the second run.
  void Unregister() {
    QDBusConnection bus = Bus();
    for (const std::string& name : names_) bus.unregisterService(QString::fromStdString(name));
    names_.clear();
    bus.unregisterObject(QLatin1String(ClassRoot), QDBusConnection::UnregisterTree);
    bus.unregisterObject(QLatin1String(ObjectRoot), QDBusConnection::UnregisterTree);
  }

  void StayWhenIdle() { staysWhenIdle_ = true; }

  void IdleCheck() {
    if (objects_.empty()) End();
  }

private:
  void Answer(const QDBusMessage& message, QDBusConnection& bus,
              const TIpcSender& sender) override {
    const std::string path = message.path().toStdString();
    const QString member = message.member();
    const QList<QVariant> args = message.arguments();
    // An ending server lets a creation fall through to the lookup below, where a class path is
    // never found; the client takes that error for a disconnected server and tries again with a
    // new one.
    if (!ending_ && member == QLatin1String("CreateInstance") && args.size() == 1) {
      if (const TServerClass* entry = ClassAt(path)) {
        bus.send(CreateInstance(message, *entry, args[0], sender.BusName));
        return;
      }
    }
    const auto found = objects_.find(path);
    if (found == objects_.end() || !found->second.ReferencesByClient.contains(sender.BusName)) {
      bus.send(message.createErrorReply(QLatin1String(ComUnknownObjectError),
                                        QStringLiteral("no such object of this client")));
      return;
    }
    if (member == QLatin1String("Call") && args.size() == 3) {
      bus.send(Call(message, found->second, args));
    } else if (member == QLatin1String("QueryInterface") && args.size() == 1) {
      bus.send(QueryInterface(message, found->second, args[0], sender.BusName));
    } else if (member == QLatin1String("Release") && args.empty()) {
      // This may erase the entry, so `found` is not used afterwards. Even if it ends the server,
      // the reply below is still sent, since exit only makes the event loop return.
      Release(found, sender.BusName);
      bus.send(message.createReply());
    } else {
      bus.send(message.createErrorReply(QLatin1String(ComUnknownObjectError),
                                        QStringLiteral("no such method")));
    }
  }

  const TServerClass* ClassAt(const std::string& path) const {
    for (const TServerClass& entry : classes_) {
      if (ClassObjectPath(entry.registration.clsid) == path) return &entry;
    }
    return nullptr;
  }

  QDBusMessage CreateInstance(const QDBusMessage& message, const TServerClass& entry,
                              const QVariant& iidText, const std::string& client) {
    const auto reply = [&message](HRESULT hr, const std::string& path) {
      return message.createReply({QVariant::fromValue(static_cast<int>(hr)),
                                  QString::fromStdString(path)});
    };
    const std::optional<IID> iid = IidOf(iidText);
    if (!iid || FindInterfaceMarshaller(*iid) == nullptr) return reply(E_NOINTERFACE, {});
    TComPtr<IUnknown> made;
    const HRESULT hr = entry.create(*iid, made.PutVoid());
    if (FAILED(hr)) return reply(hr, {});
    // Numbers are not reused: after /Object/1 is gone the next object is /Object/2, so an old
    // reference cannot reach a newer object.
    const std::string path = ObjectPath(++lastObject_);
    TServedObject& served = objects_[path];
    served.Identity = QueryAs<IUnknown>(made.Get());
    served.ReferencesByClient[client] = 1;
    // Comes after the count is set, because Watch drops the client at once if it has already left;
    // `served` may be gone after this.
    Watch(client);
    return reply(S_OK, path);
  }

  static QDBusMessage Call(const QDBusMessage& message, TServedObject& served,
                           const QList<QVariant>& args) {
    const auto reply = [&message](HRESULT hr, const std::string& out) {
      return message.createReply(
          {QVariant::fromValue(static_cast<int>(hr)),
           QByteArray(out.data(), static_cast<qsizetype>(out.size()))});
    };
    const std::optional<IID> iid = IidOf(args[0]);
    const TInterfaceMarshaller* marshaller = iid ? FindInterfaceMarshaller(*iid) : nullptr;
    TComPtr<IUnknown> target;
    if (marshaller == nullptr ||
        FAILED(served.Identity->QueryInterface(*iid, target.PutVoid()))) {
      return reply(E_NOINTERFACE, {});
    }
    const QByteArray bytes = args[2].toByteArray();
    if (static_cast<std::size_t>(bytes.size()) > MaximumCallBytes) return reply(RPC_E_INVALID_DATA, {});
    TMarshalReader in(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    TMarshalWriter out;
    const HRESULT hr = marshaller->invokeStub(target.Get(), args[1].toUInt(), in, out);
    // The method has already run here, so this failure and the next hide its own result and
    // out-values but do not undo what it did.
    if (FAILED(out.Status())) return reply(out.Status(), {});
    if (out.Block().size() > MaximumCallBytes) return reply(RPC_E_INVALID_DATA, {});
    return reply(hr, out.Block());
  }

  QDBusMessage QueryInterface(const QDBusMessage& message, TServedObject& served,
                              const QVariant& iidText, const std::string& client) {
    const std::optional<IID> iid = IidOf(iidText);
    TComPtr<IUnknown> target;
    HRESULT hr = E_NOINTERFACE;
    if (iid && FindInterfaceMarshaller(*iid) != nullptr) {
      hr = served.Identity->QueryInterface(*iid, target.PutVoid());
    }
    // The new interface shares the object's path and adds one to the client's count: one creation
    // and one successful query make 2, so two releases are due.
    if (SUCCEEDED(hr)) ++served.ReferencesByClient[client];
    return message.createReply(QVariant::fromValue(static_cast<int>(hr)));
  }

  void Release(std::map<std::string, TServedObject>::iterator found, const std::string& client) {
    auto& references = found->second.ReferencesByClient;
    // Answer has found the client in the map, so the count is at least 1 here. With A at 2 and B
    // at 1, A's second release erases A, and B's release then erases the object.
    if (--references[client] == 0) references.erase(client);
    if (references.empty()) objects_.erase(found);
    if (objects_.empty()) End();
  }

  void Watch(const std::string& client) {
    const QString name = QString::fromStdString(client);
    // A watch outlives the client's last release and ends only in DropClient, so a returning
    // client is found here.
    if (watcher_.watchedServices().contains(name)) return;
    watcher_.addWatchedService(name);
    // Gone before the watch began: its unregistration was missed.
    const auto present = Bus().interface()->isServiceRegistered(name);
    if (present.isValid() && !present.value()) DropClient(client);
  }

  void DropClient(const std::string& client) {
    watcher_.removeWatchedService(QString::fromStdString(client));
    bool dropped = false;
    for (auto it = objects_.begin(); it != objects_.end();) {
      dropped |= it->second.ReferencesByClient.erase(client) > 0;
      it = it->second.ReferencesByClient.empty() ? objects_.erase(it) : std::next(it);
    }
    if (dropped) PlatformLog(LogPlain, "client " + client + " is gone; its references were dropped");
    if (dropped && objects_.empty()) End();
  }

  // The names go at once, so a client that comes now starts a fresh server.
  void End() {
    if (ending_ || staysWhenIdle_) return;
    // Set before the loop ends, so a creation that arrives meanwhile is refused and adds no
    // object.
    ending_ = true;
    Unregister();
    QCoreApplication::exit(0);
  }

  std::vector<TServerClass> classes_;
  std::vector<std::string> names_;
  QDBusServiceWatcher watcher_;
  std::map<std::string, TServedObject> objects_;
  std::uint64_t lastObject_ = 0;
  bool ending_ = false;
  bool staysWhenIdle_ = false;
};

// object_ is declared before registered_ and so exists when Register runs on it.
TLocalServer::TLocalServer(std::span<const TServerClass> classes)
    : object_(std::make_unique<TBusObject>(classes)), registered_(object_->Register()) {}

TLocalServer::~TLocalServer() { object_->Unregister(); }

void TLocalServer::SetOwnerUserId(std::uint32_t userId) { object_->SetOwnerUserId(userId); }

void TLocalServer::StayWhenIdle() { object_->StayWhenIdle(); }

HRESULT RegisterLocalServer(std::span<const TServerClass> classes, TRegistrationScope scope,
                            bool install) {
  std::error_code error;
  // The real path of the running program, whatever name it was started by; quoting keeps a path
  // with spaces one argument when the client splits the command line.
  const std::string program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return SELFREG_E_CLASS;
  return RegisterServerClasses(classes, scope, install, QuoteArgument(program), true);
}

int TLocalServer::Run(int idleMs) {
  if (!registered_) return 1;
  QTimer::singleShot(idleMs, [this] { object_->IdleCheck(); });
  return QCoreApplication::exec();
}

}  // namespace qv
