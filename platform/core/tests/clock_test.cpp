/*
 * Checks the conversion between Unix milliseconds and day-number times, and that a faked clock
 * lasts only for its scope.
 */
#include "platform/core/clock.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(Clock, DateTimeEpochs) {
  EXPECT_DOUBLE_EQ(UnixMillisecondsToDateTime(0), 25569.0);
  // 2026-12-15 12:00 UTC
  const std::int64_t noon = 1797336000000;
  // 1797336000000 ms are 20802.5 days; added to 25569, the day number of the Unix epoch, that
  // gives 46371.5.
  EXPECT_DOUBLE_EQ(UnixMillisecondsToDateTime(noon), 46371.5);
  EXPECT_EQ(DateTimeToUnixMilliseconds(UnixMillisecondsToDateTime(noon + 123)), noon + 123);
}

TEST(Clock, OverrideReplacesAndRestores) {
  std::int64_t boot = (std::int64_t{1} << 32) + 5;  // past the 32-bit wrap
  {
    ScopedClockOverride fake({[] { return std::int64_t{0}; }, [&] { return boot; }});
    EXPECT_DOUBLE_EQ(NowUtc(), 25569.0);
    EXPECT_EQ(GetTickCount(), 5u);
    EXPECT_EQ(GetTickCount64(), (std::uint64_t{1} << 32) + 5);
    boot += 10;
    EXPECT_EQ(GetTickCount(), 15u);
  }
  EXPECT_GT(NowUtc(), 46000.0);
}

}  // namespace
}  // namespace qv
