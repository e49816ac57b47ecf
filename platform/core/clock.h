#pragma once
// The system clock as the program sees it: wall time as a TDateTime, a millisecond tick count
// and the time since boot. Tests replace the source to run time forward at will.
#include <cstdint>
#include <functional>

namespace qv {

// Days since 1899-12-30, the fraction being the time of day.
using TDateTime = double;

// Days between 1899-12-30 and the Unix epoch.
constexpr double UnixEpochAsDateTime = 25569.0;

TDateTime UnixMillisecondsToDateTime(std::int64_t unixMs);
std::int64_t DateTimeToUnixMilliseconds(TDateTime value);

struct ClockSource {
  std::function<std::int64_t()> unixMilliseconds;  // UTC wall time
  std::function<std::int64_t()> bootMilliseconds;  // monotonic, since system start
};

// The system's own clock, the one in use until a test replaces it.
ClockSource SystemClock();

// Current UTC time.
TDateTime NowUtc();
// Milliseconds since system start, wrapping at 32 bits like the platform's tick count.
std::uint32_t GetTickCount();
std::uint64_t GetTickCount64();

// Replaces the clock until the returned guard goes; for tests.
class ScopedClockOverride {
public:
  explicit ScopedClockOverride(ClockSource source);
  ~ScopedClockOverride();
  ScopedClockOverride(const ScopedClockOverride&) = delete;
  ScopedClockOverride& operator=(const ScopedClockOverride&) = delete;

private:
  ClockSource previous_;
};

}  // namespace qv
