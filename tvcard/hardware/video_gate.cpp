#include "tvcard/hardware/video_gate.h"

namespace qv {

bool TVideoGate::EnterReader(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  ++readers_;
  if (changed_.wait_for(lock, timeout, [this] { return open_; })) return true;
  --readers_;
  changed_.notify_all();
  return false;
}

void TVideoGate::LeaveReader() {
  std::lock_guard lock(mutex_);
  --readers_;
  changed_.notify_all();
}

// Readers waiting at the closed gate count as inside, as they do on the platform's events; a
// writer therefore also waits for them to give up.
void TVideoGate::EnterWriter() {
  std::unique_lock lock(mutex_);
  open_ = false;
  changed_.wait(lock, [this] { return readers_ < 1; });
}

void TVideoGate::LeaveWriter() {
  std::lock_guard lock(mutex_);
  open_ = true;
  changed_.notify_all();
}

}  // namespace qv
