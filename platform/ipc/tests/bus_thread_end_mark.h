#pragma once
// For a peer program of the bus tests: makes the bus's thread slow to end and have it write
// "ended" to a file as its very last step, so a test sees whether the program ended only after
// that thread (a program that ends before it cuts the write off).
#include <QDBusConnectionInterface>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "platform/ipc/session_bus.h"

namespace qv::test {

inline void MarkBusThreadEnd(const std::string& file) {
  struct TMark {
    std::string file;
    ~TMark() {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      std::ofstream(file) << "ended\n";
    }
  };
  QMetaObject::invokeMethod(
      SessionBus().interface(),
      [file] {
        static thread_local TMark mark;
        mark.file = file;
      },
      Qt::BlockingQueuedConnection);
}

}  // namespace qv::test
