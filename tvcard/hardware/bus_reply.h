#pragma once
// The owner's answers to one kind of client request (a channel, a video input), each handed to
// the requests waiting for it and to no other: a request that asked for a value takes only an
// answer with that value, a query takes any answer. Requests of several threads wait side by
// side, each for its own answer.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <optional>

namespace qv {

class TBusReply {
public:
  // Waits, from before `post` sends the request, up to `timeout` for the answer; none at the
  // time-out.
  std::optional<std::int32_t> Await(std::optional<std::int32_t> wanted,
                                    std::chrono::milliseconds timeout,
                                    const std::function<void()>& post);
  // An answer arrived (on the dispatcher's thread).
  void Arrive(std::int32_t value);

private:
  struct TPending {
    std::optional<std::int32_t> wanted;
    std::optional<std::int32_t> answer;
  };

  std::mutex mutex_;
  std::condition_variable arrived_;
  std::list<TPending*> pending_;
};

}  // namespace qv
