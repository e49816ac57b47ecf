/*
 * Hands out one lock per mark list, each built at its first use, even when threads race for it.
 * TMarkLocks remembers its mask to leave just what it entered; the fixed order keeps two threads
 * from deadlocking.
 */
#include "recording/marks/mark_locks.h"

namespace qv {

TCriticalSection& RemindersLock() {
  static TCriticalSection lock;
  return lock;
}

TCriticalSection& RecordingsLock() {
  static TCriticalSection lock;
  return lock;
}

TCriticalSection& FavoritesLock() {
  static TCriticalSection lock;
  return lock;
}

TMarkLocks::TMarkLocks(std::uint8_t Lists) : lists_(Lists) {
  if (lists_ & mlReminders) RemindersLock().Enter();
  if (lists_ & mlRecordings) RecordingsLock().Enter();
  if (lists_ & mlFavorites) FavoritesLock().Enter();
}

TMarkLocks::~TMarkLocks() {
  if (lists_ & mlFavorites) FavoritesLock().Leave();
  if (lists_ & mlRecordings) RecordingsLock().Leave();
  if (lists_ & mlReminders) RemindersLock().Leave();
}

}  // namespace qv
