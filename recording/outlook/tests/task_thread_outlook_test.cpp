// The calendar recorder as the program drives it: through the recorder task thread, against the
// fake calendar program.
#include <gtest/gtest.h>

#include "recording/outlook/recorder_outlook.h"
#include "recording/outlook/tests/outlook_world.h"
#include "recording/tasks/tests/task_thread_fixture.h"

namespace qv::test {
namespace {

// Uses the lists and the thread of the base fixture with a real recorder of this kind, so
// initialising, queueing and synchronising run through the task code instead of direct calls.
class OutlookThroughTheTaskThread : public TaskThreadTest {
protected:
  OutlookThroughTheTaskThread() {
    world.StartOutlook();
    recorder = &AddKindRecorder<TRecorderOutlook>(OutlookRecorderId);
    world.Prepare(*recorder);
  }
  ~OutlookThroughTheTaskThread() override {
    // Lets the recorder leave its apartment before the world leaves its own.
    if (recorder->Initialized) recorder->Shutdown();
    // The lists come from the base fixture and would outlive the world. Emptying them here ends
    // their hold on the recorder while the calendar's apartment still exists.
    lists.ActiveRecorders.clear();
    lists.Recorders.clear();
  }

  TOutlookWorld world;
  TRecorderOutlook* recorder = nullptr;
};

TEST_F(OutlookThroughTheTaskThread, AnAddMakesTheAppointmentAndItsDeleteRemovesIt) {
  // Asks the cycle to initialise the recorders, so the recorder becomes ready without the test
  // calling Initialize.
  lists.InitPassRequested = true;
  thread.RunCycle();
  ASSERT_TRUE(recorder->Initialized);

  QueueCast(tkAddRecord, OutlookRecorderId, 7, 512);
  RunQueue(4);
  ASSERT_EQ(lists.FinishedTasks.size(), 1u);
  EXPECT_EQ(lists.FinishedTasks[0]->Result, 0);
  ASSERT_EQ(world.Count(), 1);
  // No channel information is connected here, hence the "?" in front of the title.
  EXPECT_EQ(world.Appointment(1).Read("Subject").ToString(), "?: Cast7");
  EXPECT_EQ(world.Appointment(1).Read("Categories").ToString(), "Quorvane");

  QueueCast(tkDeleteRecord, OutlookRecorderId, 7, 512);
  RunQueue(4);
  // The finished add is still in the list, so the deletion is the second entry.
  ASSERT_EQ(lists.FinishedTasks.size(), 2u);
  EXPECT_EQ(lists.FinishedTasks[1]->Result, 0);
  EXPECT_EQ(world.Count(), 0);
}

// Synchronising may drop a user's recording that is missing from the calendar, but only after a
// complete reading. Two failures are tried before the good case: an item that can't be read and a
// calendar that isn't there.
TEST_F(OutlookThroughTheTaskThread, ACalendarThatCannotBeReadDeletesNoRecording) {
  KeepUserRecordings();
  recorder->Initialize();
  ASSERT_TRUE(recorder->Initialized);
  UserRecording(OutlookRecorderId, "Geplant", 512);
  world.Plant("Fremd", UserClockNow() + 2, "", "Quorvane");
  // The recorder has already created its list when this call fails, so the empty list comes with
  // an error code and must not count as an empty calendar.
  world.outlook.Write("QvFakeFail", TVariant("Item"));
  Sync(OutlookRecorderId);
  EXPECT_EQ(UserRecordingNames(), std::vector<std::string>{"Geplant"});
  world.outlook.Write("QvFakeFail", TVariant(""));
  world.outlook.Write("QvFakeNoCalendar", TVariant(true));
  Sync(OutlookRecorderId);
  EXPECT_EQ(UserRecordingNames(), std::vector<std::string>{"Geplant"});
  // The failed readings must not bring anything in from the calendar or send a recording there
  // again either.
  EXPECT_TRUE(takenOver.empty());
  EXPECT_TRUE(sentAgain.empty());
  // The calendar read in full, without the recording: it was deleted there.
  world.outlook.Write("QvFakeNoCalendar", TVariant(false));
  // Now "Geplant" is really absent and goes, and "Fremd", which carries the recorder's category,
  // comes in.
  Sync(OutlookRecorderId);
  EXPECT_EQ(UserRecordingNames(), std::vector<std::string>{"Fremd"});
}

}  // namespace
}  // namespace qv::test
