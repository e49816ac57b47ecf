// The fake recorder program.
//   Tellvox -add|-del ARGS...
//     appends the arguments, one line joined by "|", to $QV_FAKETELLVOX_LOG and ends with the
//     exit code in $QV_FAKETELLVOX_EXIT (0 when unset).
//   Tellvox window CLASS TITLE ANSWERS CODE TEXT [CODE TEXT ...]
//     owns the window "TfrmEPGcontrol"/"Tellmar EPG", sends each CODE with TEXT as WM_COPYDATA
//     to the window CLASS/TITLE and prints "sent CODE RESULT"; then prints "answer CODE TEXT" for
//     each WM_COPYDATA it gets and ends after ANSWERS of them or 10 s.
//   Tellvox forge CLASS TITLE CODE TEXT
//     the same send without owning the window: a program that claims to be Tellvox.
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/core/program_messages.h"
#include "platform/ipc/ipc_window.h"
#include "platform/ipc/remote_window.h"

namespace {

void Print(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

void Send(const std::string& windowClass, const std::string& title, const std::string& code,
          const std::string& text) {
  const auto target = qv::TRemoteWindow::Find(windowClass, title);
  const auto result = target ? target->CopyData(std::stoul(code), text, 5000) : std::nullopt;
  Print("sent " + code + " " + (result ? std::to_string(*result) : std::string("refused")));
}

int Record(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) line += (i > 1 ? "|" : "") + std::string(argv[i]);
  if (const char* log = std::getenv("QV_FAKETELLVOX_LOG")) std::ofstream(log, std::ios::app) << line << "\n";
  const char* exitCode = std::getenv("QV_FAKETELLVOX_EXIT");
  return exitCode ? std::atoi(exitCode) : 0;
}

int Window(QCoreApplication& app, int argc, char** argv) {
  int left = std::atoi(argv[4]);
  const qv::HWND window = qv::AllocateHWnd([&](qv::UINT msg, qv::WPARAM, qv::LPARAM l) {
    if (msg != qv::WM_COPYDATA) return qv::LRESULT{0};
    const auto* data = reinterpret_cast<const qv::TCopyData*>(l);
    Print("answer " + std::to_string(data->dwData) + " " + data->bytes);
    if (--left <= 0) QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return qv::LRESULT{1};
  });
  qv::TIpcWindow ipc("TfrmEPGcontrol", "Tellmar EPG", window, {{}, true, {}});
  if (!ipc.Registered()) {
    Print("not registered");
    return 1;
  }
  for (int i = 5; i + 1 < argc; i += 2) Send(argv[2], argv[3], argv[i], argv[i + 1]);
  if (left <= 0) return 0;
  QTimer::singleShot(10000, &app, &QCoreApplication::quit);
  const int code = app.exec();
  qv::DeallocateHWnd(window);
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "-add" || mode == "-del") return Record(argc, argv);
  QCoreApplication app(argc, argv);
  if (mode == "window" && argc >= 5) return Window(app, argc, argv);
  if (mode == "forge" && argc == 6) {
    Send(argv[2], argv[3], argv[4], argv[5]);
    return 0;
  }
  std::fputs("usage: Tellvox -add|-del ARGS | window CLASS TITLE ANSWERS CODE TEXT... | forge CLASS TITLE CODE TEXT\n", stderr);
  return 2;
}
