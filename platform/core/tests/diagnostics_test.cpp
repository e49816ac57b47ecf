/*
 * Checks that a log sink gets kind and text, and that putting the previous sink back detaches it.
 */
#include "platform/core/diagnostics.h"

#include <gtest/gtest.h>

#include <vector>

namespace qv {
namespace {

TEST(Diagnostics, SinkReceivesAndIsRestored) {
  std::vector<std::string> seen;
  auto previous = SetPlatformLogSink([&](std::uint8_t kind, const std::string& text) {
    seen.push_back(std::to_string(kind) + text);
  });
  PlatformLog(LogError, "hive damaged");
  // Restored before the second call, so that line must not show up in seen.
  SetPlatformLogSink(previous);
  PlatformLog(LogPlain, "to stderr");
  EXPECT_EQ(seen, std::vector<std::string>{"1hive damaged"});
}

}  // namespace
}  // namespace qv
