#pragma once
// The three locks of the user's marks. The store's public operations, the reminder planner's
// thread and the recorder task thread take them around every read or change of the lists.
// They are recursive; whoever needs several takes them in the order reminders, recordings,
// favourites (TMarkLocks does) and releases them in reverse. They exist for the whole run, so
// that no thread ever meets a lock that is gone.
#include <cstdint>

#include "platform/core/threads.h"

namespace qv {

TCriticalSection& RemindersLock();
TCriticalSection& RecordingsLock();
TCriticalSection& FavoritesLock();

// Which lists a TMarkLocks takes.
enum TMarkListSet : std::uint8_t {
  mlReminders = 1,
  mlRecordings = 2,
  mlFavorites = 4,
  mlAll = mlReminders | mlRecordings | mlFavorites,
};

// Takes the chosen locks in the one order and leaves them in reverse.
class TMarkLocks {
public:
  explicit TMarkLocks(std::uint8_t Lists);
  ~TMarkLocks();
  TMarkLocks(const TMarkLocks&) = delete;
  TMarkLocks& operator=(const TMarkLocks&) = delete;

private:
  std::uint8_t lists_;
};

}  // namespace qv
