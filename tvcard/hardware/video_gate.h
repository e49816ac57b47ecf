#pragma once
// The gate between the caller-facing operations (readers, any number at once) and the message
// handlers (the writer). A writer closes the gate for new readers and waits without limit for
// those inside to leave; a reader waits for an open gate only up to its time-out.
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace qv {

class TVideoGate {
public:
  bool EnterReader(std::chrono::milliseconds timeout);
  void LeaveReader();
  void EnterWriter();
  void LeaveWriter();

private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int readers_ = 0;
  bool open_ = true;
};

// Holds the gate as reader for one scope when it could enter.
class TGateReader {
public:
  TGateReader(TVideoGate& gate, std::chrono::milliseconds timeout)
      : gate_(gate), entered_(gate.EnterReader(timeout)) {}
  ~TGateReader() {
    if (entered_) gate_.LeaveReader();
  }
  TGateReader(const TGateReader&) = delete;
  TGateReader& operator=(const TGateReader&) = delete;
  explicit operator bool() const { return entered_; }

private:
  TVideoGate& gate_;
  bool entered_;
};

class TGateWriter {
public:
  explicit TGateWriter(TVideoGate& gate) : gate_(gate) { gate_.EnterWriter(); }
  ~TGateWriter() { gate_.LeaveWriter(); }
  TGateWriter(const TGateWriter&) = delete;
  TGateWriter& operator=(const TGateWriter&) = delete;

private:
  TVideoGate& gate_;
};

}  // namespace qv
