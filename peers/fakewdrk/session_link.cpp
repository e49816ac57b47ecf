#include "peers/fakewdrk/session_link.h"

#include <dlfcn.h>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QEventLoop>
#include <QObject>
#include <future>
#include <memory>

#include "platform/ipc/bus_caller.h"

namespace qv {
namespace {

constexpr char LinkPath[] = "/Wdrk/Bus";
constexpr char LinkInterface[] = "net.ostrel.Quorvane.FakeWdrk";
constexpr char LinkSignal[] = "Message";
constexpr std::uint32_t DoNotQueue = 4;
constexpr std::uint32_t PrimaryOwner = 1;

QDBusMessage DaemonCall(const char* method, const std::string& name) {
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
      QStringLiteral("org.freedesktop.DBus"), QLatin1String(method));
  call << QString::fromStdString(name);
  return call;
}

QString ConnectionName() {
  return QStringLiteral("fakewdrk-%1").arg(reinterpret_cast<quintptr>(&ConnectionName));
}

// Qt and the libraries it brings keep state of their threads and globals past an unload of this
// library, so once loaded it stays until the process ends.
__attribute__((constructor)) void PinThisLibrary() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&PinThisLibrary), &info) != 0 && info.dli_fname != nullptr)
    dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

// The link running under a host's application object, stopped from the application's
// destructor while its event loops and bus connections still work: at the exit of the process
// the quit would never arrive and the join would wait for good.
std::atomic<TSessionLink*> linkOfTheApplication = nullptr;

void StopLinkOfTheApplication() {
  if (TSessionLink* link = linkOfTheApplication.exchange(nullptr)) link->Stop();
}

}  // namespace

class TSessionLink::TReceiver : public QObject {
  Q_OBJECT
public:
  TReceiver(TReceive receive, QDBusConnection connection)
      : receive_(std::move(receive)), connection_(std::move(connection)) {}

  QDBusConnection& Connection() { return connection_; }
  QEventLoop& Loop() { return loop_; }

public slots:
  void Received(const QDBusMessage& signal) {
    if (signal.service() == connection_.baseService() || !FromThisUser(signal, connection_))
      return;
    const QList<QVariant> fields = signal.arguments();
    if (fields.size() != 5) return;
    HardwareMessage message{fields[0].toInt(), fields[1].toInt(), fields[2].toInt(),
                            fields[3].toInt(), fields[4].toInt()};
    receive_(message);
  }

private:
  TReceive receive_;
  QDBusConnection connection_;
  QEventLoop loop_;
};

TSessionLink::TSessionLink(TReceive receive) {
  const bool underHostApplication = QCoreApplication::instance() != nullptr;
  std::promise<TReceiver*> ready;
  thread_ = std::thread([&ready, receive = std::move(receive)] {
    // An event loop needs an application object; a host without one (a test, the probe) gets
    // one of the link's own, so the fake must be loaded before such a host makes its own.
    std::unique_ptr<QCoreApplication> application;
    if (QCoreApplication::instance() == nullptr) {
      static int argc = 1;
      static char name[] = "fakewdrk";
      static char* argv[] = {name, nullptr};
      application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QDBusConnection connection =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, ConnectionName());
    {
      TReceiver receiver(receive, connection);
      if (connection.isConnected()) {
        connection.connect(QString(), LinkPath, LinkInterface, LinkSignal, &receiver,
                           SLOT(Received(QDBusMessage)));
      }
      ready.set_value(&receiver);
      receiver.Loop().exec();
    }
    QDBusConnection::disconnectFromBus(ConnectionName());
  });
  receiver_ = ready.get_future().get();
  // Registered after the bus connection, so it runs before what Qt's bus registered for the
  // application's end.
  TSessionLink* none = nullptr;
  if (underHostApplication && linkOfTheApplication.compare_exchange_strong(none, this))
    qAddPostRoutine(&StopLinkOfTheApplication);
}

TSessionLink::~TSessionLink() {
  TSessionLink* self = this;
  if (linkOfTheApplication.compare_exchange_strong(self, nullptr))
    qRemovePostRoutine(&StopLinkOfTheApplication);
  Stop();
}

void TSessionLink::Stop() {
  TReceiver* receiver = receiver_.exchange(nullptr);
  if (receiver == nullptr) return;
  QMetaObject::invokeMethod(
      receiver, [receiver] { receiver->Loop().quit(); }, Qt::QueuedConnection);
  thread_.join();
}

void TSessionLink::Send(const HardwareMessage& message) {
  TReceiver* receiver = receiver_;
  if (receiver == nullptr) return;
  QDBusConnection& connection = receiver->Connection();
  if (!connection.isConnected()) return;
  QDBusMessage signal = QDBusMessage::createSignal(LinkPath, LinkInterface, LinkSignal);
  signal << message.Code << message.HardwareCode << message.Reserved << message.ProcessId
         << message.Value;
  connection.send(signal);
}

// Blocking calls to the daemon are made on the link's thread, which Qt knows; from a thread
// that Qt merely adopts they leave its state behind.
bool TSessionLink::Claim(const std::string& name) {
  bool claimed = true;
  TReceiver* receiver = receiver_;
  if (receiver == nullptr) return claimed;
  QMetaObject::invokeMethod(
      receiver,
      [&] {
        QDBusConnection& connection = receiver->Connection();
        if (!connection.isConnected()) return;
        QDBusMessage call = DaemonCall("RequestName", name);
        call << DoNotQueue;
        const QDBusMessage reply = connection.call(call);
        claimed = reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1 &&
                  reply.arguments().front().toUInt() == PrimaryOwner;
      },
      Qt::BlockingQueuedConnection);
  return claimed;
}

void TSessionLink::Release(const std::string& name) {
  TReceiver* receiver = receiver_;
  if (receiver == nullptr) return;
  QMetaObject::invokeMethod(
      receiver,
      [&] {
        QDBusConnection& connection = receiver->Connection();
        if (connection.isConnected()) connection.call(DaemonCall("ReleaseName", name));
      },
      Qt::BlockingQueuedConnection);
}

}  // namespace qv

#include "session_link.moc"
