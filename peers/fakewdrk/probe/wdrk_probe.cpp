// A second program on the fake driver's bus: posts (0x1005, <hardware code>, 0, own id, 77)
// and waits up to ten seconds for a message of another process with the value 88; exit code 0
// when it came, 1 when not, 2 when the driver cannot be reached.
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "peers/fakewdrk/driver_hardware.h"
#include "platform/com/apartment.h"

namespace {

std::mutex mutex;
std::condition_variable arrived;
bool answered = false;

std::int32_t Received(qv::HardwareMessage message) {
  if (message.ProcessId == ::getpid() || message.Value != 88) return 0;
  std::lock_guard lock(mutex);
  answered = true;
  arrived.notify_all();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const auto hardwareCode = static_cast<qv::LONG>(std::atoi(argv[1]));
  qv::CoInitialize(nullptr);
  int result = 2;
  {
    const auto hardware = qv::NewFakeDriverHardware();
    if (hardware && qv::SUCCEEDED(hardware->SetMessageCallback(&Received))) {
      hardware->PostMessage(0x1005, hardwareCode, 0, ::getpid(), 77);
      std::unique_lock lock(mutex);
      result = arrived.wait_for(lock, std::chrono::seconds(10), [] { return answered; }) ? 0 : 1;
      lock.unlock();
      hardware->SetMessageCallback(nullptr);
    }
  }
  qv::CoUninitialize();
  return result;
}
