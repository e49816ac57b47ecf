/*
 * Gives one look-up at a time the use of the shared broadcast data: a scope takes the lock, Load
 * requests and polls, and the scope's end empties the data.
 */
#include "recording/tasks/broadcast_lookup.h"

#include <chrono>
#include <thread>

#include "foundation/listings/tvd_socket.h"

namespace qv {

TBroadcastLookup::TScope::TScope(TBroadcastLookup& Lookup) : lookup_(Lookup) { lookup_.DataLock.Enter(); }

TBroadcastLookup::TScope::~TScope() {
  // Emptied before the lock is released, so the next holder never meets old broadcasts.
  lookup_.data_.Clear();
  lookup_.DataLock.Leave();
}

TVD& TBroadcastLookup::TScope::Load(std::int32_t Kanum, std::int32_t ChannelId, TDateTime From, TDateTime To) {
  lookup_.data_.RequestChannelData(Kanum, ChannelId, From, To);
  // 3000 ms in steps of 100 make at most 30 waits.
  for (int waited = 0; waited < LoadWaitMs && lookup_.Loading(); waited += LoadPollMs) {
    if (lookup_.Sleep) {
      lookup_.Sleep(LoadPollMs);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(LoadPollMs));
    }
  }
  return lookup_.data_;
}

bool TBroadcastLookup::Loading() const {
  // The cache fills its clients from its loader; their request fields are its to guard.
  TCriticalSectionGuard guard(CacheLock());
  return data_.InUpdate || !data_.PendingFiles.empty();
}

}  // namespace qv
