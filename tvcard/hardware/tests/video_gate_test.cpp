/*
 * Checks that a writer keeps readers out, that readers share the gate, and that a writer waits for
 * them to leave.
 */
#include "tvcard/hardware/video_gate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace qv {
namespace {

using namespace std::chrono_literals;

TEST(VideoGateTest, AReaderGivesUpWhileTheWriterHoldsTheGate) {
  TVideoGate gate;
  gate.EnterWriter();
  EXPECT_FALSE(gate.EnterReader(30ms));
  // The reader that gave up does not hold the writer back.
  gate.LeaveWriter();
  gate.EnterWriter();
  gate.LeaveWriter();
  ASSERT_TRUE(gate.EnterReader(30ms));
  // A second reader enters while the first is inside; each entry needs its own leave.
  ASSERT_TRUE(gate.EnterReader(30ms));
  gate.LeaveReader();
  gate.LeaveReader();
}

TEST(VideoGateTest, TheWriterWaitsForTheReadersInside) {
  TVideoGate gate;
  ASSERT_TRUE(gate.EnterReader(30ms));
  std::atomic<bool> written = false;
  auto writer = std::async(std::launch::async, [&] {
    TGateWriter hold(gate);
    written = true;
  });
  // Gives the writer time to reach the gate. A late start cannot fail the test.
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(written);
  gate.LeaveReader();
  writer.get();
  EXPECT_TRUE(written);
}

}  // namespace
}  // namespace qv
