// The DaViDeo recorder as the program drives it: through the recorder task thread, against the
// fake video server.
#include <gtest/gtest.h>

#include "recording/davideo/recorder_gdata.h"
#include "recording/davideo/tests/gdata_world.h"
#include "recording/tasks/tests/task_thread_fixture.h"

namespace qv::test {
namespace {

// Runs the recorder from the task lists instead of calling it directly. The pointer recorder only
// refers to the one that AddKindRecorder created.
class GDataThroughTheTaskThread : public TaskThreadTest {
protected:
  GDataThroughTheTaskThread() {
    // The server is registered before the recorder joins the lists, so whichever pass initialises
    // it finds a server.
    world.StartServer();
    recorder = &AddKindRecorder<TRecorderGData>(GDataRecorderId);
    world.Prepare(*recorder);
  }
  ~GDataThroughTheTaskThread() override {
    // The lists outlive world, so the recorder is shut down and taken out of them here, while its
    // window and COM are still there.
    if (recorder->Initialized) recorder->Shutdown();
    lists.ActiveRecorders.clear();
    lists.Recorders.clear();
  }

  // Asks the server over a connection of its own, so the count does not depend on what the
  // recorder has read.
  static LONG RecordingCount() {
    TDaViDeoServer other;
    other.Connect();
    return other.GetRecordingCount();
  }

  TGDataWorld world;
  TRecorderGData* recorder = nullptr;
};

TEST_F(GDataThroughTheTaskThread, AnAddPlansTheRecordingAndItsDeleteRemovesIt) {
  // Here the thread initialises the recorder in its own pass; the test does not call Initialize.
  lists.InitPassRequested = true;
  thread.RunCycle();
  ASSERT_TRUE(recorder->Initialized);

  // The 7 gives the title "Cast7" and 512 is the channel, as the server's list shows below.
  QueueCast(tkAddRecord, GDataRecorderId, 7, 512);
  RunQueue(4);
  ASSERT_EQ(lists.FinishedTasks.size(), 1u);
  EXPECT_EQ(lists.FinishedTasks[0]->Result, 0);
  TDaViDeoServer other;
  other.Connect();
  ASSERT_EQ(other.GetRecordingCount(), 1);
  EXPECT_EQ(other.GetRecordingKanum(0), 512);
  EXPECT_EQ(other.GetRecordingTitle(0), "Cast7");

  // The server's notice of the recorder's own change asks for nothing.
  world.Deliver(*recorder);
  EXPECT_FALSE(world.WasPosted(WM_QV_RECORDEREVENT, reSynchronise, GDataRecorderId));

  QueueCast(tkDeleteRecord, GDataRecorderId, 7, 512);
  RunQueue(4);
  // Finished tasks stay in the list, so the delete's result is at index 1.
  ASSERT_EQ(lists.FinishedTasks.size(), 2u);
  EXPECT_EQ(lists.FinishedTasks[1]->Result, 0);
  EXPECT_EQ(RecordingCount(), 0);
}

TEST_F(GDataThroughTheTaskThread, ARefusedRecordingIsReportedWithItsCode) {
  recorder->Initialize();
  // The refusal arrives as 281005005, the code that server result 5 maps to, and the server must
  // hold nothing afterwards.
  world.control->ScriptResult(dvrMissingTitle);
  QueueCast(tkAddRecord, GDataRecorderId, 8, 512);
  RunQueue(4);
  ASSERT_EQ(lists.FinishedTasks.size(), 1u);
  EXPECT_EQ(lists.FinishedTasks[0]->Result, 281005005);
  EXPECT_EQ(RecordingCount(), 0);
}

TEST_F(GDataThroughTheTaskThread, AFailedReadOfTheServerKeepsTheUsersOwnRecording) {
  KeepUserRecordings();
  recorder->Initialize();
  const TRec& planned = UserRecording(GDataRecorderId, "Cast7", 512);
  TRecTask& add = Queue(tkAddRecord, GDataRecorderId, 0);
  add.Rec->Assign(planned);
  RunQueue(4);
  ASSERT_EQ(RecordingCount(), 1);

  // The failure lasts until S_OK is set again, so it covers exactly this one sync. Recordings
  // missing from a failed read must not count as deleted.
  world.control->ScriptFailure(E_FAIL);
  Sync(GDataRecorderId);
  world.control->ScriptFailure(S_OK);
  ASSERT_EQ(userRecordings.GetCount(), 1);
  // Compares addresses: the same object has to survive, not an equal copy made anew.
  EXPECT_EQ(userRecordings.GetItem(0), &planned);
  // Read in full again, the server's list holds it: the user's mark stays as it is.
  Sync(GDataRecorderId);
  ASSERT_EQ(userRecordings.GetCount(), 1);
  EXPECT_EQ(userRecordings.GetItem(0), &planned);
  EXPECT_TRUE(takenOver.empty());
  EXPECT_TRUE(sentAgain.empty());
}

}  // namespace
}  // namespace qv::test
