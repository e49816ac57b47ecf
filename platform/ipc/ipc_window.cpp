/*
 * Makes a window reachable over the session bus: calls that arrive at its bus object become
 * SendMessage calls to the window handle, and the result goes back as the reply. TIpcWindow
 * registers the object and the name in its constructor and takes them back in its destructor. Only
 * the messages, names and copy data listed in TIpcAcceptance get through; the rest is answered
 * with an error. While a call is being delivered, the window's handler can ask CurrentIpcSender
 * who sent it.
 */
#include "platform/ipc/ipc_window.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include "platform/core/diagnostics.h"
#include "platform/core/program_messages.h"
#include "platform/ipc/session_bus.h"
#include "platform/ipc/user_bus_object.h"

namespace qv {

namespace {

// One pointer for each thread, null outside a delivery. It points at a sender owned by the running
// call, so a handler that needs it later must copy the contents.
thread_local const TIpcSender* currentSender = nullptr;

// Sets the current sender for one delivery and puts the previous one back on every way out. If a
// handler sets off another delivery on the same thread, the outer sender is there again
// afterwards.
class TSenderScope {
public:
  explicit TSenderScope(const TIpcSender& sender) : previous_(currentSender) {
    currentSender = &sender;
  }
  ~TSenderScope() { currentSender = previous_; }
  TSenderScope(const TSenderScope&) = delete;
  TSenderScope& operator=(const TSenderScope&) = delete;

private:
  const TIpcSender* previous_;
};

// Changes only the letters A to Z and leaves other bytes alone, so the result does not depend on
// the locale.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

constexpr char Introspection[] =
    "<interface name=\"net.ostrel.Quorvane.Window\">"
    "<method name=\"SendMessage\"><arg name=\"msg\" type=\"u\" direction=\"in\"/>"
    "<arg name=\"wParam\" type=\"t\" direction=\"in\"/>"
    "<arg name=\"lParam\" type=\"x\" direction=\"in\"/>"
    "<arg name=\"result\" type=\"x\" direction=\"out\"/></method>"
    "<method name=\"SendNamedMessage\"><arg name=\"name\" type=\"s\" direction=\"in\"/>"
    "<arg name=\"wParam\" type=\"t\" direction=\"in\"/>"
    "<arg name=\"lParam\" type=\"x\" direction=\"in\"/>"
    "<arg name=\"result\" type=\"x\" direction=\"out\"/></method>"
    "<method name=\"CopyData\"><arg name=\"dwData\" type=\"t\" direction=\"in\"/>"
    "<arg name=\"bytes\" type=\"ay\" direction=\"in\"/>"
    "<arg name=\"result\" type=\"x\" direction=\"out\"/></method>"
    "</interface>";

}  // namespace

const TIpcSender* CurrentIpcSender() { return currentSender; }

class TIpcWindow::TBusObject : public TUserBusObject {
public:
  // Handlers run on the main thread, where the window handle lives.
  TBusObject(HWND target, TIpcAcceptance accepted)
      : TUserBusObject(WindowInterface, Introspection),
        target_(target),
        accepted_(std::move(accepted)) {
    // The accepted names are folded once here, so that Deliver only has to fold the incoming name:
    // "Refresh" and "REFRESH" both meet "refresh".
    std::set<std::string> names;
    for (const std::string& name : accepted_.Names) names.insert(Lower(name));
    accepted_.Names = std::move(names);
  }

private:
  void Answer(const QDBusMessage& message, QDBusConnection& bus,
              const TIpcSender& sender) override {
    // No value means that the message was not accepted, which is different from a handler that
    // returned 0.
    std::optional<LRESULT> result = Deliver(message, sender);
    if (!result) {
      bus.send(message.createErrorReply(QLatin1String(AccessDeniedError),
                                        QStringLiteral("message not accepted")));
      return;
    }
    // The interface declares the result as type x, a signed 64-bit number, and qlonglong is the Qt
    // type that is sent as such.
    bus.send(message.createReply(QVariant::fromValue(static_cast<qlonglong>(*result))));
  }

  std::optional<LRESULT> Deliver(const QDBusMessage& message, const TIpcSender& sender) {
    const QList<QVariant> args = message.arguments();
    const QString member = message.member();
    // Has to be in place before the SendMessage calls below, since the handler runs inside them.
    const TSenderScope scope(sender);
    if (member == QLatin1String("SendMessage") && args.size() == 3) {
      const UINT msg = args[0].toUInt();
      // The number is checked before the window sees anything, so other programs cannot send it
      // arbitrary messages.
      if (!accepted_.Messages.contains(msg)) return std::nullopt;
      return SendMessage(target_, msg, static_cast<WPARAM>(args[1].toULongLong()),
                         static_cast<LPARAM>(args[2].toLongLong()));
    }
    if (member == QLatin1String("SendNamedMessage") && args.size() == 3) {
      const std::string name = args[0].toString().toStdString();
      if (!accepted_.Names.contains(Lower(name))) return std::nullopt;
      // The name is registered as the caller spelled it; the lower-case form serves only for the
      // check.
      return SendMessage(target_, RegisterWindowMessage(name),
                         static_cast<WPARAM>(args[1].toULongLong()),
                         static_cast<LPARAM>(args[2].toLongLong()));
    }
    if (member == QLatin1String("CopyData") && args.size() == 2) {
      if (!accepted_.CopyData) return std::nullopt;
      const QByteArray bytes = args[1].toByteArray();
      TCopyData data;
      data.dwData = static_cast<std::uintptr_t>(args[0].toULongLong());
      // Copied with its length, so zero bytes inside the data survive.
      data.bytes.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
      // The handler gets a pointer to a local variable, which is valid only until SendMessage
      // returns. Bytes needed later have to be copied.
      return SendMessage(target_, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    }
    // An unknown method or a wrong number of arguments ends here and gets the same reply as a
    // message that is not accepted.
    return std::nullopt;
  }

  HWND target_;
  TIpcAcceptance accepted_;
};

TIpcWindow::TIpcWindow(const std::string& windowClass, const std::string& title, HWND target,
                       TIpcAcceptance accepted)
    : address_(WindowBusAddress(windowClass, title)),
      object_(std::make_unique<TBusObject>(target, std::move(accepted))) {
  QDBusConnection bus = SessionBus();
  if (!bus.isConnected()) {
    PlatformLog(LogWarning, "no session bus: window " + windowClass + " cannot be reached");
    return;
  }
  const QString path = QString::fromStdString(address_.Path);
  // The object goes onto the bus before the name does, so whoever finds the name can already call
  // the window.
  if (!bus.registerVirtualObject(path, object_.get())) return;
  registered_ = bus.registerService(QString::fromStdString(address_.Service));
  if (!registered_) {
    // Without the name the window cannot be found, so the object is taken back too. The destructor
    // then has nothing left to undo.
    bus.unregisterObject(path);
    PlatformLog(LogWarning, "bus name " + address_.Service + " is taken");
  }
}

TIpcWindow::~TIpcWindow() {
  if (!registered_) return;
  QDBusConnection bus = SessionBus();
  // The reverse order of the constructor: first the name, then the object. This runs before
  // object_ is destroyed, so the bus does not keep a pointer to a dead object.
  bus.unregisterService(QString::fromStdString(address_.Service));
  bus.unregisterObject(QString::fromStdString(address_.Path));
}

void TIpcWindow::SetOwnerUserId(std::uint32_t userId) { object_->SetOwnerUserId(userId); }

}  // namespace qv
