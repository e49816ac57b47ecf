/*
 * Carries termination signals from the handler through a pipe to the event loop, which logs them
 * and ends the application.
 */
#include "apps/quorvane/termination_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

#include "foundation/support/log.h"
#include "platform/core/diagnostics.h"
#include "shell/services/application.h"

namespace qv {
namespace {

int signalPipe[2] = {-1, -1};

// Only async-signal-safe calls such as write are allowed here, so logging waits for the notifier.
extern "C" void OnTerminationSignal(int signalNumber) {
  const unsigned char byte = static_cast<unsigned char>(signalNumber);
  [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
}

}  // namespace

void InstallTerminationSignals() {
  // Non-blocking ends keep the handler from hanging on a full pipe and let the read loop stop once
  // it is empty. If this fails, the signals keep their previous handling.
  if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, [] {
    unsigned char byte = 0;
    while (read(signalPipe[0], &byte, 1) == 1) {
      WriteLog(LogPlain, "messg: signal " + std::to_string(byte));
    }
    TerminateApplication();
  });
  struct sigaction action = {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) sigaction(signalNumber, &action, nullptr);
}

}  // namespace qv
