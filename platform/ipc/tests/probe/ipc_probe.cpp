// The other program of the bus tests.
//   ipc_probe serve CLASS TITLE LOG [LOCKNAME]
//     owns a window that takes WM_QV_INSTANCECOMMAND, WM_COPYDATA and "QuorvaneShowCastInfo",
//     appends a line per message to LOG ("ready" first), and ends after an instance command
//     2 or 3 or after 20 s; with LOCKNAME it holds that instance lock meanwhile.
//   ipc_probe send CLASS TITLE MSG WPARAM LPARAM
//     MSG a number or a registered message's name; prints the answer, "refused" or "no window".
//   ipc_probe bus-end-mark FILE
//     opens the bus, whose thread is slow to end and writes "ended" to FILE as its last step.
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/instance_lock.h"
#include "platform/core/program_messages.h"
#include "platform/ipc/ipc_window.h"
#include "platform/ipc/remote_window.h"
#include "platform/ipc/tests/bus_thread_end_mark.h"

namespace {

int Serve(QCoreApplication& app, int argc, char** argv) {
  const std::string log = argv[4];
  std::unique_ptr<qv::TInstanceLock> lock;
  if (argc > 5) lock = std::make_unique<qv::TInstanceLock>(argv[5]);
  const auto append = [&log](const std::string& line) {
    std::ofstream(log, std::ios::app) << line << "\n";
  };
  const qv::UINT castInfo = qv::RegisterWindowMessage(qv::ShowCastInfoMessageName);
  const qv::HWND window = qv::AllocateHWnd([&](qv::UINT msg, qv::WPARAM w, qv::LPARAM l) {
    const qv::TIpcSender* sender = qv::CurrentIpcSender();
    std::string line = (msg == castInfo ? std::string("castinfo") : std::to_string(msg)) + " " +
                       std::to_string(w) + " " + std::to_string(l) + " uid " +
                       std::to_string(sender ? sender->UserId : 0);
    if (msg == qv::WM_COPYDATA) {
      const auto* data = reinterpret_cast<const qv::TCopyData*>(l);
      line = "copydata " + std::to_string(data->dwData) + " " + data->bytes;
    }
    append(line);
    if (msg == qv::WM_QV_INSTANCECOMMAND && w != qv::icNormalStart) {
      QTimer::singleShot(0, &app, &QCoreApplication::quit);
    }
    return static_cast<qv::LRESULT>(w + 100);
  });
  qv::TIpcWindow ipc(argv[2], argv[3], window,
                     {{qv::WM_QV_INSTANCECOMMAND}, true, {qv::ShowCastInfoMessageName}});
  append(ipc.Registered() ? "ready" : "not registered");
  QTimer::singleShot(20000, &app, &QCoreApplication::quit);
  const int code = app.exec();
  qv::DeallocateHWnd(window);
  return code;
}

int Send(int, char** argv) {
  const auto remote = qv::TRemoteWindow::Find(argv[2], argv[3]);
  if (!remote) {
    std::puts("no window");
    return 0;
  }
  // A message given by name is a registered one.
  const std::string msg = argv[4];
  const auto answer = std::isdigit(static_cast<unsigned char>(msg[0]))
                          ? remote->Send(static_cast<qv::UINT>(std::stoul(msg)), std::stoull(argv[5]),
                                         std::stoll(argv[6]), 5000)
                          : remote->SendNamed(msg, std::stoull(argv[5]), std::stoll(argv[6]), 5000);
  std::puts(answer ? std::to_string(*answer).c_str() : "refused");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "serve" && argc >= 5) return Serve(app, argc, argv);
  if (mode == "send" && argc == 7) return Send(argc, argv);
  if (mode == "bus-end-mark" && argc == 3) {
    qv::test::MarkBusThreadEnd(argv[2]);
    return 0;
  }
  std::fputs("usage: ipc_probe serve CLASS TITLE LOG [LOCK] | send CLASS TITLE MSG W L |\n"
             "       bus-end-mark FILE\n",
             stderr);
  return 2;
}
