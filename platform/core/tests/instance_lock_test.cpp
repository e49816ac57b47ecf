/*
 * Checks that a named lock has one holder at a time, that waiting for it ends when the holder lets
 * go or dies, and what happens without a usable folder. Each test points the configuration folder
 * at a temporary one, so a running program's lock does not interfere.
 */
#include "platform/core/instance_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "platform/core/tests/scoped_environment.h"
#include "platform/core/tests/temp_folder.h"

namespace qv {
namespace {

class InstanceLockTest : public ::testing::Test {
protected:
  InstanceLockTest() { env_.Set("QUORVANE_CONFIG_HOME", folder_.Path()); }

  TempFolder folder_;
  ScopedEnvironment env_;
};

TEST_F(InstanceLockTest, TheSecondHolderFindsTheFirstUntilItLetsGo) {
  auto first = std::make_unique<TInstanceLock>("Quorvane");
  EXPECT_TRUE(first->Acquired());
  EXPECT_TRUE(std::filesystem::exists(folder_.Path() + "/quorvane/Quorvane.lock"));

  // The lock also excludes a second holder within the same process.
  TInstanceLock second("Quorvane");
  EXPECT_FALSE(second.Acquired());
  EXPECT_TRUE(second.AlreadyExists());
  TInstanceLock otherName("Other");
  EXPECT_TRUE(otherName.Acquired());

  EXPECT_FALSE(second.WaitUntilFree(100));
  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    first.reset();
  });
  EXPECT_TRUE(second.WaitUntilFree(5000));
  releaser.join();
  // second is still alive here, so its wait reported the lock free without keeping it.
  EXPECT_TRUE(TInstanceLock("Quorvane").Acquired());
}

TEST_F(InstanceLockTest, AKilledHolderLeavesTheLockFree) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TInstanceLock held("Quorvane");
    const char done = held.Acquired() ? 1 : 0;
    (void)!write(ready[1], &done, 1);
    // Keeps the lock held until the kill; SIGKILL runs no destructor, so the release has to come
    // from the system.
    pause();
    _exit(0);
  }
  char done = 0;
  ASSERT_EQ(read(ready[0], &done, 1), 1);
  ASSERT_EQ(done, 1);
  EXPECT_TRUE(TInstanceLock("Quorvane").AlreadyExists());
  kill(child, SIGKILL);
  // Once the child has been reaped it is certainly gone, so the next attempt cannot race with its
  // end.
  waitpid(child, nullptr, 0);
  EXPECT_TRUE(TInstanceLock("Quorvane").Acquired());
  close(ready[0]);
  close(ready[1]);
}

TEST_F(InstanceLockTest, NoConfigFolderMeansRunningAlone) {
  // No folder can be created under /proc, so there is no lock file to take, and that must not look
  // like another running instance.
  env_.Set("QUORVANE_CONFIG_HOME", "/proc/no-such-folder");
  TInstanceLock lock("Quorvane");
  EXPECT_FALSE(lock.Acquired());
  EXPECT_FALSE(lock.AlreadyExists());
}

}  // namespace
}  // namespace qv
