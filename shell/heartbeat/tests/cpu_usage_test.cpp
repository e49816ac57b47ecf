#include "shell/heartbeat/cpu_usage.h"

#include "platform/core/whole_file.h"

#include <gtest/gtest.h>

#include <deque>

namespace qv {
namespace {

// Hands out the fixture files in turn, as /proc/stat would read at one-second steps.
TCpuUsage::TStatReader Fixtures(std::deque<std::string> names) {
  return [names]() mutable -> std::optional<std::string> {
    if (names.empty()) return std::nullopt;
    const std::vector<std::uint8_t> bytes = ReadWholeFile(std::string(QV_TEST_DATA_DIR) + "/" + names.front());
    names.pop_front();
    return std::string(bytes.begin(), bytes.end());
  };
}

TEST(CpuUsageTest, IdleTwoProcessorsOneSecondApartGiveNearlyNothingAfterAFirstMinusOne) {
  TCpuUsage usage(Fixtures({"proc_stat_idle_1", "proc_stat_idle_1", "proc_stat_idle_2", "proc_stat_busy_3"}));
  usage.PrepareCpuUsage();
  EXPECT_EQ(usage.ProcessorCount(), 2);
  EXPECT_EQ(usage.GetCpuUsage(), -1);
  // 2 of 200 ticks were busy.
  EXPECT_NEAR(usage.GetCpuUsage(), 1.0, 1e-9);
  // Then 150 of 200 ticks, both processors at three quarters.
  EXPECT_NEAR(usage.GetCpuUsage(), 75.0, 1e-9);
}

TEST(CpuUsageTest, UnreadableOrStrangeCountersGiveMinusOne) {
  TCpuUsage missing([] { return std::optional<std::string>(); });
  missing.PrepareCpuUsage();
  EXPECT_EQ(missing.ProcessorCount(), 1);
  EXPECT_EQ(missing.GetCpuUsage(), -1);
  EXPECT_EQ(missing.GetCpuUsage(), -1);

  std::deque<std::string> texts = {"intr 5\n", "cpu 1 2\n", "cpu  10 0 10 80\n", "cpu  10 0 10 80\n"};
  TCpuUsage strange([&texts] {
    std::string text = texts.front();
    texts.pop_front();
    return std::optional<std::string>(text);
  });
  EXPECT_EQ(strange.GetCpuUsage(), -1);  // no "cpu" line first
  EXPECT_EQ(strange.GetCpuUsage(), -1);  // too few fields
  EXPECT_EQ(strange.GetCpuUsage(), -1);  // first good reading
  EXPECT_EQ(strange.GetCpuUsage(), -1);  // no time has passed
}

TEST(CpuUsageTest, ThisMachinesCountersCanBeRead) {
  TCpuUsage usage;
  usage.PrepareCpuUsage();
  EXPECT_GE(usage.ProcessorCount(), 1);
  EXPECT_TRUE(TCpuUsage::ReadProcStat().has_value());
}

}  // namespace
}  // namespace qv
