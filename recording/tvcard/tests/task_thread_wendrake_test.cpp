// The TV-card recorder as the program drives it: through the recorder task thread, against the
// fake scheduler.
#include <gtest/gtest.h>

#include "platform/com/hresult.h"
#include "recording/tasks/tests/task_thread_fixture.h"
#include "recording/tvcard/recorder_wendrake.h"
#include "recording/tvcard/tests/wendrake_world.h"

namespace qv::test {
namespace {

class WendrakeThroughTheTaskThread : public TaskThreadTest {
protected:
  WendrakeThroughTheTaskThread() {
    world.RegisterScheduler();
    recorder = &AddKindRecorder<TRecorderWendrake>(WendrakeRecorderId);
    recorder->InterfaceFolder = world.ProgramFolder();
  }
  ~WendrakeThroughTheTaskThread() override {
    if (recorder->Initialized) recorder->Shutdown();
    lists.ActiveRecorders.clear();
    lists.Recorders.clear();
  }

  static void ScriptListFailure(HRESULT Failure) {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(FakeSchedulerKeyPath, true));
    registry.WriteInteger("List failure", static_cast<std::int32_t>(Failure));
  }

  TWendrakeWorld world;
  TRecorderWendrake* recorder = nullptr;
};

TEST_F(WendrakeThroughTheTaskThread, ATaskListThatCannotBeReadDeletesNoRecording) {
  KeepUserRecordings();
  ASSERT_EQ(recorder->Initialize(), 0);
  UserRecording(WendrakeRecorderId, "Geplant", 512);
  ScriptListFailure(E_FAIL);
  Sync(WendrakeRecorderId);
  EXPECT_EQ(UserRecordingNames(), std::vector<std::string>{"Geplant"});
  EXPECT_TRUE(sentAgain.empty());
  // The task list read in full, without the recording: it was deleted on the card's side.
  ScriptListFailure(S_OK);
  Sync(WendrakeRecorderId);
  EXPECT_TRUE(UserRecordingNames().empty());
}

}  // namespace
}  // namespace qv::test
