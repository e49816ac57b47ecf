#pragma once
// The broadcast look-ups of the recorder manager and its task thread in one broadcast data base
// of their own, which the day-file cache serves. Whoever looks up holds DataLock from the
// request until the data base is emptied again (TBroadcastLookup::TScope), so look-ups from the
// main thread, the task thread and recorder threads never mix.
#include <cstdint>
#include <functional>

#include "foundation/listings/tvd.h"
#include "platform/core/threads.h"

namespace qv {

class TBroadcastLookup {
public:
  static constexpr int LoadWaitMs = 3000;
  static constexpr int LoadPollMs = 100;

  explicit TBroadcastLookup(TVD& Data) : data_(Data) {}

  TCriticalSection DataLock;
  // How the wait sleeps between its checks; tests make it instant.
  std::function<void(int Ms)> Sleep;

  // Holds DataLock; empties the data base when it goes.
  class TScope {
  public:
    explicit TScope(TBroadcastLookup& Lookup);
    ~TScope();
    TScope(const TScope&) = delete;
    TScope& operator=(const TScope&) = delete;
    // Asks for the channel (by channel id, else by KANUM) from the day of From to the day of To
    // and waits while the data base loads, at most LoadWaitMs; then works with what it holds.
    TVD& Load(std::int32_t Kanum, std::int32_t ChannelId, TDateTime From, TDateTime To);

  private:
    TBroadcastLookup& lookup_;
  };

private:
  bool Loading() const;

  TVD& data_;
};

}  // namespace qv
