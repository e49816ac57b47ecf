// The calendar recorder as the program drives it: through the recorder task thread, against the
// fake calendar program.
#include <gtest/gtest.h>

#include "recording/outlook/recorder_outlook.h"
#include "recording/outlook/tests/outlook_world.h"
#include "recording/tasks/tests/task_thread_fixture.h"

namespace qv::test {
namespace {

class OutlookThroughTheTaskThread : public TaskThreadTest {
protected:
  OutlookThroughTheTaskThread() {
    world.StartOutlook();
    recorder = &AddKindRecorder<TRecorderOutlook>(OutlookRecorderId);
    world.Prepare(*recorder);
  }
  ~OutlookThroughTheTaskThread() override {
    if (recorder->Initialized) recorder->Shutdown();
    lists.ActiveRecorders.clear();
    lists.Recorders.clear();
  }

  TOutlookWorld world;
  TRecorderOutlook* recorder = nullptr;
};

TEST_F(OutlookThroughTheTaskThread, AnAddMakesTheAppointmentAndItsDeleteRemovesIt) {
  lists.InitPassRequested = true;
  thread.RunCycle();
  ASSERT_TRUE(recorder->Initialized);

  QueueCast(tkAddRecord, OutlookRecorderId, 7, 512);
  RunQueue(4);
  ASSERT_EQ(lists.FinishedTasks.size(), 1u);
  EXPECT_EQ(lists.FinishedTasks[0]->Result, 0);
  ASSERT_EQ(world.Count(), 1);
  EXPECT_EQ(world.Appointment(1).Read("Subject").ToString(), "?: Cast7");
  EXPECT_EQ(world.Appointment(1).Read("Categories").ToString(), "Quorvane");

  QueueCast(tkDeleteRecord, OutlookRecorderId, 7, 512);
  RunQueue(4);
  ASSERT_EQ(lists.FinishedTasks.size(), 2u);
  EXPECT_EQ(lists.FinishedTasks[1]->Result, 0);
  EXPECT_EQ(world.Count(), 0);
}

}  // namespace
}  // namespace qv::test
