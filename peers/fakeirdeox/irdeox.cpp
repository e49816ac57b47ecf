// The fake IRdeoX program.
//   fakeirdeox serve CLASS TITLE ANSWER LIST [CMD TEXT ...]
//     owns the window "TFormIRMain"/"IRdeoX"; prints "got CMD TEXT" for every WM_COPYDATA it
//     gets (a NUL byte shown as "\0"), answers commands 6 and 7 with ANSWER and every other one
//     with 1; answers a command 10 with its command 9 "3.1" and a command 5 with its command 4
//     carrying LIST ("|" for a line end). It sends each CMD with TEXT to the window CLASS/TITLE,
//     one after the other and synchronously, as a program of that platform does with
//     SendMessage: its own window takes nothing until the answer is in. It prints
//     "sent CMD RESULT", with " after N ms" added when the answer took longer than a second; a
//     first CMD "after6" holds them back until it has answered its first command 6. It ends on a command 2 or after 15 s.
//   fakeirdeox forge CLASS TITLE CMD TEXT
//     sends without owning the window: a program that claims to be IRdeoX.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <deque>
#include <string>
#include <utility>

#include "platform/core/program_messages.h"
#include "platform/ipc/bus_names.h"
#include "platform/ipc/ipc_window.h"
#include "platform/ipc/remote_window.h"
#include "platform/ipc/session_bus.h"

namespace {

void Print(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

std::string Shown(const std::string& bytes) {
  std::string text;
  for (char c : bytes) text += c == '\0' ? std::string("\\0") : std::string(1, c);
  return text;
}

// Sends the queued commands one after the other, each blocking the event loop until its
// answer is in.
class TSender {
public:
  // With room for a test process that is still starting up on a loaded machine: an answer
  // that waits on this program's own blocked window takes the receiver's whole time-out.
  static constexpr qint64 AnswerLimitMs = 1000;

  TSender(std::string windowClass, std::string title)
      : address_(qv::WindowBusAddress(windowClass, title)) {}

  void Queue(std::uintptr_t command, std::string text) {
    pending_.emplace_back(command, std::move(text));
    if (busy_) return;
    busy_ = true;
    while (!pending_.empty()) {
      const auto [next, bytes] = pending_.front();
      pending_.pop_front();
      Send(next, bytes);
    }
    busy_ = false;
  }

private:
  void Send(std::uintptr_t command, const std::string& text) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromStdString(address_.Service), QString::fromStdString(address_.Path),
        QLatin1String(qv::WindowInterface), QStringLiteral("CopyData"));
    call << static_cast<qulonglong>(command) << QByteArray(text.data(), static_cast<qsizetype>(text.size()));
    QElapsedTimer timer;
    timer.start();
    const QDBusMessage reply = qv::SessionBus().call(call, QDBus::Block, 10000);
    const qint64 took = timer.elapsed();
    const bool answered = reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1;
    Print("sent " + std::to_string(command) + " " +
          (answered ? std::to_string(reply.arguments().front().toLongLong()) : std::string("refused")) +
          (took > AnswerLimitMs ? " after " + std::to_string(took) + " ms" : std::string()));
  }

  qv::TWindowBusAddress address_;
  std::deque<std::pair<std::uintptr_t, std::string>> pending_;
  bool busy_ = false;
};

std::string Lines(std::string list) {
  for (char& c : list) {
    if (c == '|') c = '\n';
  }
  return list;
}

int Serve(QCoreApplication& app, int argc, char** argv) {
  TSender sender(argv[2], argv[3]);
  const qv::LRESULT itemAnswer = std::stoll(argv[4]);
  const std::string list = Lines(argv[5]);
  int first = 6;
  const bool afterAdd = argc > 6 && std::string(argv[6]) == "after6";
  if (afterAdd) ++first;
  const auto sendScript = [&sender, &first, argc, argv] {
    for (int i = first; i + 1 < argc; i += 2) sender.Queue(std::stoul(argv[i]), argv[i + 1]);
  };
  bool held = afterAdd;
  const qv::HWND window = qv::AllocateHWnd([&](qv::UINT msg, qv::WPARAM, qv::LPARAM l) {
    if (msg != qv::WM_COPYDATA) return qv::LRESULT{0};
    const auto* data = reinterpret_cast<const qv::TCopyData*>(l);
    Print("got " + std::to_string(data->dwData) + " " + Shown(data->bytes));
    switch (data->dwData) {
      case 2:
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
        return qv::LRESULT{1};
      case 5:
        QTimer::singleShot(0, &app, [&sender, list] { sender.Queue(4, list); });
        return qv::LRESULT{1};
      case 10:
        QTimer::singleShot(0, &app, [&sender] { sender.Queue(9, std::string("3.1\0", 4)); });
        return qv::LRESULT{1};
      case 6:
        if (held) {
          held = false;
          QTimer::singleShot(0, &app, sendScript);
        }
        return itemAnswer;
      case 7:
        return itemAnswer;
      default:
        return qv::LRESULT{1};
    }
  });
  qv::TIpcWindow ipc("TFormIRMain", "IRdeoX", window, {{}, true, {}});
  Print(ipc.Registered() ? "ready" : "not registered");
  if (!ipc.Registered()) return 1;
  if (!afterAdd) sendScript();
  QTimer::singleShot(15000, &app, &QCoreApplication::quit);
  const int code = app.exec();
  qv::DeallocateHWnd(window);
  return code;
}

int Forge(char** argv) {
  const auto target = qv::TRemoteWindow::Find(argv[2], argv[3]);
  const auto result = target ? target->CopyData(std::stoul(argv[4]), argv[5], 5000) : std::nullopt;
  Print(std::string("sent ") + argv[4] + " " + (result ? std::to_string(*result) : std::string("refused")));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "serve" && argc >= 6) return Serve(app, argc, argv);
  if (mode == "forge" && argc == 6) return Forge(argv);
  std::fputs("usage: fakeirdeox serve CLASS TITLE ANSWER LIST [CMD TEXT]... | forge CLASS TITLE CMD TEXT\n", stderr);
  return 2;
}
