#include "platform/com/remote/bus_thread_end.h"

#include <unistd.h>

#include <QDBusConnectionInterface>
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
    if (thread == 0) return;
    const std::string task = "/proc/self/task/" + std::to_string(thread);
    const auto deadline = std::chrono::steady_clock::now() + ThreadEndBound;
    while (::access(task.c_str(), F_OK) == 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  void Await(pid_t thread) { thread_ = thread; }

private:
  std::atomic<pid_t> thread_ = 0;
};

// Made as the program starts, before Qt's bus exists, so it is destroyed after it.
TBusThreadEnd busThreadEnd;

}  // namespace

void AwaitBusThreadAtExit(const QDBusConnection& bus) {
  // The bus's own interface object lives on the bus's thread.
  QObject* onBusThread = bus.interface();
  if (onBusThread == nullptr || onBusThread->thread() == QThread::currentThread()) return;
  QMetaObject::invokeMethod(
      onBusThread, [] { busThreadEnd.Await(::gettid()); }, Qt::BlockingQueuedConnection);
}

}  // namespace qv
