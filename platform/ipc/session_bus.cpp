#include "platform/ipc/session_bus.h"

#include <unistd.h>

#include <QDBusConnectionInterface>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace qv {
namespace {

constexpr auto ThreadEndBound = std::chrono::seconds(5);

class TBusThreadEnd {
public:
  // A thread's entry under /proc goes once the thread has run its exit handlers and ended.
  ~TBusThreadEnd() {
    const pid_t thread = thread_;
    // A thread object still there means Qt's bus outlives this copy (one in a library loaded
    // after the bus was opened): the thread has not been told to end, so waiting only holds
    // the exit.
    if (thread == 0 || busThread_) return;
    const std::string task = "/proc/self/task/" + std::to_string(thread);
    const auto deadline = std::chrono::steady_clock::now() + ThreadEndBound;
    while (::access(task.c_str(), F_OK) == 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // Once, from the first caller; the others need not wait for it.
  void Await(const QDBusConnection& bus) {
    if (asked_.exchange(true)) return;
    // The bus's own interface object lives on the bus's thread.
    QObject* onBusThread = bus.interface();
    if (onBusThread == nullptr) return;
    busThread_ = onBusThread->thread();
    if (busThread_ == QThread::currentThread()) {
      thread_ = ::gettid();
      return;
    }
    QMetaObject::invokeMethod(
        onBusThread, [this] { thread_ = ::gettid(); }, Qt::BlockingQueuedConnection);
  }

private:
  std::atomic<bool> asked_ = false;
  std::atomic<pid_t> thread_ = 0;
  QPointer<QThread> busThread_;
};

// Made as the program starts, before Qt's bus exists, so it is destroyed after it.
TBusThreadEnd busThreadEnd;

}  // namespace

QDBusConnection SessionBus() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  busThreadEnd.Await(bus);
  return bus;
}

}  // namespace qv
