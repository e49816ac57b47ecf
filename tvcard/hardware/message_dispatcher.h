#pragma once
// The bus's message dispatcher of one hardware object. The driver's callback, on the driver's
// thread, queues each message of the object's family whose code has an event; a worker thread
// of the dispatcher's own hands them, oldest first, to the object's handlers. Every dispatcher
// has its own state and a callback of its own, so that several hardware objects of a process
// hear the bus side by side.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "tvcard/hardware/driver_interfaces.h"

namespace qv {

class CWdrkEvent;
class CWdrkVideo;

class MessageDispatcher {
public:
  // Messages beyond this many waiting ones are dropped until the worker has taken one.
  static constexpr std::size_t QueueLimit = 20;
  // Hardware objects of one process that can hear the bus at once.
  static constexpr std::size_t CallbackLimit = 8;

  // Hears the messages of the object's bus hardware code on the object's driver.
  MessageDispatcher(CWdrkVideo& video, IDriverHardware& driver);
  ~MessageDispatcher();
  MessageDispatcher(const MessageDispatcher&) = delete;
  MessageDispatcher& operator=(const MessageDispatcher&) = delete;

  // Before StartDispatch: the event a code's messages are handed to; a later one replaces it.
  void Register(std::int32_t code, std::unique_ptr<CWdrkEvent> event);
  // Starts the worker and hands the driver the callback; false when the driver refuses it or
  // every callback of the process is taken. True at once while running.
  bool StartDispatch();
  // Withdraws the callback and ends the worker; what is still queued is not handled.
  void StopDispatch();

  // What the driver's callback hands over, on the driver's thread.
  void Receive(const HardwareMessage& message);

private:
  struct TQueued {
    const CWdrkEvent* event;
    std::int32_t processId;
    std::int32_t value;
  };

  void Run();
  void EndWorker();

  CWdrkVideo& video_;
  IDriverHardware& driver_;
  const std::int32_t acceptCode_;
  int slot_ = -1;  // the callback handed to the driver while running

  std::mutex mutex_;
  std::condition_variable queued_;
  bool stopping_ = false;
  std::map<std::int32_t, std::unique_ptr<CWdrkEvent>> events_;
  // Each message keeps its own sender and value until it is handled.
  std::deque<TQueued> queue_;
  std::thread worker_;
};

}  // namespace qv
