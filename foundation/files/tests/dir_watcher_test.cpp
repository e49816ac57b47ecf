/*
 * Runs a real watcher thread on a temporary folder and checks when, and how often, it reports a
 * change. The test thread plays the main thread: PumpFor serves messages, and the watcher's
 * reports run inside it and are stored with their times. Rounds last 100 ms instead of the usual
 * length, and the waits and limits are multiples of that.
 */
#include "foundation/files/dir_watcher.h"

#include "platform/core/messages.h"
#include "platform/core/tests/temp_folder.h"
#include "platform/core/tests/thread_switches.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace qv {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int RoundMs = 100;

// Creates the file or, if it exists, rewrites its content, which is no change of name.
void Touch(const std::string& path) { std::ofstream(path) << "x"; }

// Serves the watcher's synchronised reports on this (the main) thread for a while.
void PumpFor(milliseconds span) {
  const auto end = Clock::now() + span;
  while (Clock::now() < end) {
    WaitMessage(10);
    ProcessMessages();
  }
}

// The folder is declared before the watcher because its path is needed to construct it; it is also
// destroyed later, so it outlives the watching thread.
class DirWatcherTest : public testing::Test {
protected:
  DirWatcherTest() : watcher(folder.Path(), RoundMs) {
    watcher.OnChange = [this](TDirWatcher*) { reports.push_back(Clock::now()); };
    watcher.Start();
    PumpFor(milliseconds(RoundMs / 2));  // the watch is set up before the first change
  }

  TempFolder folder;
  TDirWatcher watcher;
  std::vector<Clock::time_point> reports;
};

// The touches come about 50 ms apart, and each resets the quiet count, so two whole rounds can
// pass only after the last one. The report is then due about 200 ms later; the limits of 150 and
// 400 ms leave room for scheduling.
TEST_F(DirWatcherTest, BurstGivesOneReportTwoQuietRoundsAfterTheLast) {
  Clock::time_point last;
  for (int i = 0; i < 5; ++i) {
    Touch(folder.Path() + "/vd0010000" + std::to_string(i) + "a.dat");
    last = Clock::now();
    PumpFor(milliseconds(RoundMs / 2));
  }
  // Waits well past the due time, so that a second, unwanted report would be counted as well.
  PumpFor(milliseconds(6 * RoundMs));
  ASSERT_EQ(reports.size(), 1u);
  const auto delay = reports[0] - last;
  EXPECT_GE(delay, milliseconds(2 * RoundMs - RoundMs / 2));
  EXPECT_LT(delay, milliseconds(4 * RoundMs));
  EXPECT_FALSE(watcher.Changed());
}

TEST_F(DirWatcherTest, RemovalAndRenameAreChangesButWritingIsNot) {
  const std::string name = folder.Path() + "/vd00146370a.dat";
  Touch(name);
  PumpFor(milliseconds(4 * RoundMs));
  ASSERT_EQ(reports.size(), 1u);

  Touch(name);  // content only
  PumpFor(milliseconds(4 * RoundMs));
  EXPECT_EQ(reports.size(), 1u);

  // A rename raises two events, moved-from and moved-to, which must still give one report.
  std::filesystem::rename(name, folder.Path() + "/vd00146370b.dat");
  PumpFor(milliseconds(4 * RoundMs));
  EXPECT_EQ(reports.size(), 2u);

  std::filesystem::remove(folder.Path() + "/vd00146370b.dat");
  PumpFor(milliseconds(4 * RoundMs));
  EXPECT_EQ(reports.size(), 3u);
}

// While disabled, DoChange returns before it clears the change, and the quiet rounds go on
// counting. Once enabled, the next round that runs out is enough for the report.
TEST_F(DirWatcherTest, ChangeWhileDisabledIsReportedOnceEnabledAgain) {
  watcher.Enabled = false;
  Touch(folder.Path() + "/ng0000146368a.dat");
  PumpFor(milliseconds(5 * RoundMs));
  EXPECT_TRUE(reports.empty());
  EXPECT_TRUE(watcher.Changed());

  watcher.Enabled = true;
  PumpFor(milliseconds(3 * RoundMs));
  EXPECT_EQ(reports.size(), 1u);
  EXPECT_FALSE(watcher.Changed());
}

TEST_F(DirWatcherTest, AQuietFolderLetsTheThreadSleep) {
  const std::int64_t before = test::OtherThreadsSwitches();
  // Sleeps without pumping, since nothing is to be reported. With no change pending the thread
  // waits in poll without a timeout, so its switch count should hardly move.
  std::this_thread::sleep_for(milliseconds(10 * RoundMs));
  // Rounds counted in a quiet folder would wake the thread ten times.
  if (!test::SanitizerThreadWakes) {
    EXPECT_LT(test::OtherThreadsSwitches() - before, 3);
  }
  Touch(folder.Path() + "/vd00146371a.dat");
  PumpFor(milliseconds(4 * RoundMs));
  EXPECT_EQ(reports.size(), 1u);
}

// The watch cannot be added, so Execute returns before its loop and WaitFor has nothing to wait
// for.
TEST(DirWatcher, MissingFolderEndsTheThreadAtOnce) {
  TempFolder folder;
  TDirWatcher watcher(folder.Path() + "/missing", RoundMs);
  watcher.Start();
  const auto start = Clock::now();
  watcher.WaitFor();
  EXPECT_LT(Clock::now() - start, milliseconds(RoundMs));
}

TEST(DirWatcher, DestroyingEndsTheWaitPromptly) {
  TempFolder folder;
  const auto start = Clock::now();
  {
    // No change is pending, so the wait has no time limit; the destructor's Terminate must break
    // it through the wake descriptor. The 20 ms give the thread time to reach that wait.
    TDirWatcher watcher(folder.Path(), 60000);
    watcher.Start();
    std::this_thread::sleep_for(milliseconds(20));
  }
  EXPECT_LT(Clock::now() - start, milliseconds(5000));
}

}  // namespace
}  // namespace qv
