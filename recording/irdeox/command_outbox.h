#pragma once
// TCommandOutbox: commands that answer one of IRdeoX's own, sent in order from a thread of
// their own. IRdeoX may send its command synchronously and wait inside its own message loop,
// so the main thread that takes it must answer at once and never wait on IRdeoX itself.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace qv {

class TCommandOutbox {
public:
  using TSend = std::function<void(std::int32_t Command, const std::string& Text)>;

  explicit TCommandOutbox(TSend Send) : send_(std::move(Send)) {}
  // Sends what is queued still, then ends the thread.
  ~TCommandOutbox();
  TCommandOutbox(const TCommandOutbox&) = delete;
  TCommandOutbox& operator=(const TCommandOutbox&) = delete;

  void Post(std::int32_t Command, std::string Text);

private:
  void Run();

  TSend send_;
  std::mutex lock_;
  std::condition_variable wake_;
  std::deque<std::pair<std::int32_t, std::string>> queue_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace qv
