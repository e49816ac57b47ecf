// Ending the program while a recorder's outside program runs on the task thread: the wait for
// it stops at the end instead of running into its time limit.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/core/tests/scoped_environment.h"
#include "recording/manager/recorders.h"

namespace qv::test {
namespace {

class TProgramRecorder : public TRecorder {
public:
  TProgramRecorder() {
    RecorderID = 100;
    Name = FolderName = "Konsole";
    CanSwitchChannel = true;
    InitDelay = 0;
  }
  std::int32_t SwitchChannel(std::int32_t, std::int32_t, TSIFI&) override {
    running = true;
    return static_cast<std::int32_t>(RunProgramAndWait(QV_FAKEREC, true, "-switch", 0));
  }
  std::atomic<bool> running = false;
};

TEST(ProgramEndTest, TheProgramEndsWhileTheRecordersProgramSleepsForAMinute) {
  ScopedEnvironment env;
  env.Set("FAKEREC_SLEEP_MS", "60000");
  auto recorders = std::make_unique<TRecorders>();
  auto* recorder = static_cast<TProgramRecorder*>(recorders->WireRecorder(std::make_unique<TProgramRecorder>()));
  recorder->Initialized = true;
  recorders->ActivateRecorder(100);
  recorders->StartTaskThread();
  recorders->SwitchChannel(4711, 0, 0, 0);
  const auto waitStart = std::chrono::steady_clock::now();
  while (!recorder->running && std::chrono::steady_clock::now() - waitStart < std::chrono::seconds(10)) {
    recorders->Tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(recorder->running);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));

  const auto start = std::chrono::steady_clock::now();
  recorders->PrepareShutdown();
  recorders.reset();
  const auto took = std::chrono::steady_clock::now() - start;
  // Far inside the 10 s the shutdown would wait for a busy task thread.
  EXPECT_LT(took, std::chrono::seconds(3));
}

}  // namespace
}  // namespace qv::test
