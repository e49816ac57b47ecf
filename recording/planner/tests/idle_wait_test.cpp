// The planner's thread with nothing to plan waits for the main thread or the next cleanup or due
// check, and a request or a clock set wakes it.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

#include "platform/core/tests/thread_switches.h"
#include "recording/marks/mark_locks.h"
#include "recording/planner/tests/planner_fixture.h"

namespace qv::test {
namespace {

constexpr int Windows = 5;        // one-second windows watched for a quiet one
constexpr int QuietSwitches = 3;  // a window's switches of a thread that waits for work

class PlannerIdleTest : public PlannerTest {
protected:
  int Reminders() {
    const TMarkLocks locks(mlAll);
    return remarks.Reminders.GetCount();
  }

  bool PumpUntilReminders(int Count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      if (Reminders() == Count) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  // The fewest switches of the planner's thread in one of a few windows of a second: the first
  // may still see the end of its pass, a polling thread never has a quiet one.
  static std::int64_t QuietestSecond() {
    std::int64_t fewest = INT64_MAX;
    for (int window = 0; window < Windows && fewest > QuietSwitches; ++window) {
      const std::int64_t before = OtherThreadsSwitches();
      std::this_thread::sleep_for(std::chrono::seconds(1));
      fewest = std::min(fewest, OtherThreadsSwitches() - before);
    }
    return fewest;
  }
};

TEST_F(PlannerIdleTest, AnIdlePlannerWaitsWithoutWakingAndARescanOrAClockSetWakesIt) {
  scanner.SetRemindLeadTime(5 * Minute);
  Favorite("Krimi");
  Broadcast(1, Today() + 1 + 20 * Hour, "Krimi");
  Broadcast(2, Today() + 1 + 21 * Hour, "Serie");
  scanner.Start();
  ASSERT_TRUE(PumpUntilReminders(1));
  // The thread checker's own thread wakes by itself.
  if (!SanitizerThreadWakes) {
    EXPECT_LE(QuietestSecond(), QuietSwitches);
  }

  // The longest idle wait is longer than this patience: only the request's wake-up plans the
  // new favourite's broadcast in time.
  Favorite("Serie");
  scanner.RequestRescan();
  EXPECT_TRUE(PumpUntilReminders(2));

  // The clock set past the first reminder's due time, five minutes before its broadcast: the
  // alert follows at once, whichever alert time the last due check left.
  now_ = DateTimeToUnixMilliseconds(Today() + 1 + 20 * Hour - 4 * Minute);
  scanner.ResetDueCheckTime();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (dueMessages == 0 && std::chrono::steady_clock::now() < deadline) {
    ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(dueMessages, 1);
}

}  // namespace
}  // namespace qv::test
