/*
 * Checks that a processor mask set for the process holds for a thread already running and for one
 * started afterwards, and that an empty mask is refused. The first test narrows the mask in a
 * child, which reports through its exit code.
 */
#include "platform/core/process_affinity.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace qv {
namespace {

// In a child process, so that this test program keeps all its processors.
TEST(ProcessAffinityDeathTest, MaskReachesThreadsRunningAndStartedLater) {
  const std::uint64_t all = GetProcessAffinityMask();
  ASSERT_NE(all, 0u);
  // With all = 1100 in binary, ~all + 1 ends in 0100, so the AND leaves 0100.
  const std::uint64_t first = all & (~all + 1);  // the lowest usable processor
  EXPECT_EXIT(
      {
        std::uint64_t seenByRunning = 0;
        bool go = false;
        std::thread running([&] {
          while (!__atomic_load_n(&go, __ATOMIC_ACQUIRE)) std::this_thread::yield();
          // The acquire load that ends the loop pairs with the release store of go, so this runs
          // after the mask was set.
          seenByRunning = GetProcessAffinityMask();
        });
        const bool set = SetProcessAffinityMask(first);
        __atomic_store_n(&go, true, __ATOMIC_RELEASE);
        running.join();
        std::uint64_t seenByLater = 0;
        std::thread([&] { seenByLater = GetProcessAffinityMask(); }).join();
        std::exit(set && seenByRunning == first && seenByLater == first ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(ProcessAffinity, MaskWithoutUsableProcessorIsRefused) {
  const std::uint64_t before = GetProcessAffinityMask();
  EXPECT_FALSE(SetProcessAffinityMask(0));
  EXPECT_EQ(GetProcessAffinityMask(), before);
}

}  // namespace
}  // namespace qv
