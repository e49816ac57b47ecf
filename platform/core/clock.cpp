/*
 * Serves wall time and tick counts from one process-wide pair of functions, which a scoped guard
 * can swap. Each reading copies the pair under the mutex and calls the copy after the lock is
 * released, so a replacement function may itself ask for the time without deadlock.
 */
#include "platform/core/clock.h"

#include <chrono>
#include <cmath>
#include <mutex>

namespace qv {
namespace {

constexpr double MillisecondsPerDay = 86400000.0;

std::mutex& SourceLock() {
  static std::mutex lock;
  return lock;
}

ClockSource& Source() {
  static ClockSource source = SystemClock();
  return source;
}

ClockSource CurrentSource() {
  std::lock_guard guard(SourceLock());
  return Source();
}

}  // namespace

ClockSource SystemClock() {
  return {
      [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
      },
      [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
      },
  };
}

TDateTime UnixMillisecondsToDateTime(std::int64_t unixMs) {
  return UnixEpochAsDateTime + static_cast<double>(unixMs) / MillisecondsPerDay;
}

std::int64_t DateTimeToUnixMilliseconds(TDateTime value) {
  // Rounds because a day fraction is seldom exact in binary; 25569.5 gives 0.5 * 86400000 =
  // 43200000.
  return static_cast<std::int64_t>(std::llround((value - UnixEpochAsDateTime) * MillisecondsPerDay));
}

TDateTime NowUtc() { return UnixMillisecondsToDateTime(CurrentSource().unixMilliseconds()); }

std::uint64_t GetTickCount64() {
  return static_cast<std::uint64_t>(CurrentSource().bootMilliseconds());
}

// Keeps the low 32 bits, so a count of 4294967296 reads as 0.
std::uint32_t GetTickCount() { return static_cast<std::uint32_t>(GetTickCount64()); }

ScopedClockOverride::ScopedClockOverride(ClockSource source) {
  std::lock_guard guard(SourceLock());
  previous_ = Source();
  Source() = std::move(source);
}

// Puts back what the constructor found, so nested overrides must end in reverse order.
ScopedClockOverride::~ScopedClockOverride() {
  std::lock_guard guard(SourceLock());
  Source() = std::move(previous_);
}

}  // namespace qv
