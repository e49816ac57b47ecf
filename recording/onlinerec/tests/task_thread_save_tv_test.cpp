// The recorder as the program drives it: through the recorder task thread, against the fake.
#include <gtest/gtest.h>

#include "recording/onlinerec/recorder_save_tv.h"
#include "recording/onlinerec/tests/save_tv_fixture.h"
#include "recording/tasks/tests/task_thread_fixture.h"

namespace qv::test {
namespace {

// Puts a real recorder into the task thread's lists. The lists own it; the plain pointer kept here
// is for access only and is valid until the destructor clears them.
class SaveTVThroughTheTaskThread : public TaskThreadTest {
protected:
  SaveTVThroughTheTaskThread() {
    EXPECT_TRUE(server.Start());
    auto owned = std::make_unique<TRecorderSaveTV>();
    recorder = owned.get();
    UseFakeService(*recorder, server, folder);
    recorder->RecorderID = SaveTVRecorderId;
    // The recorder uses the lists' own lock for its error lines, since both it and the task thread
    // work with them.
    recorder->LineLock = &lists.TaskLock;
    recorder->SyncAfterInit = false;
    recorder->Active = true;
    lists.ActiveRecorders.push_back(recorder);
    lists.Recorders.push_back(std::move(owned));
  }

  // The lists belong to the base class and would outlive the service declared here, so the
  // recorder has to be removed by hand. The list of plain pointers is emptied before the one that
  // owns the recorder.
  ~SaveTVThroughTheTaskThread() override {
    // The recorder closes its connection before the service stops.
    lists.ActiveRecorders.clear();
    lists.Recorders.clear();
  }

  // Returns the queued task itself, so a test can still complete it before the queue runs. The
  // number 1234567 reaches the service as "123 4567".
  TRecTask& QueueCast(std::int32_t Kind, std::int32_t RecId) {
    TRecTask& task = Queue(Kind, SaveTVRecorderId, RecId);
    task.Rec->Cast->Kanum = 1234567;
    task.Rec->Cast->Start = task.Rec->Start;
    return task;
  }

  TempFolder folder;
  peers::TOnlineRecServer server{"anna", AccountPassword};
  TRecorderSaveTV* recorder = nullptr;
};

TEST_F(SaveTVThroughTheTaskThread, AnAddPlansAnOrderAndItsDeleteCancelsIt) {
  // The thread initialises the recorder in this cycle; the tasks below need that done.
  lists.InitPassRequested = true;
  thread.RunCycle();
  ASSERT_TRUE(recorder->Initialized);

  QueueCast(tkAddRecord, 7);
  RunQueue(4);
  ASSERT_EQ(lists.FinishedTasks.size(), 1u);
  EXPECT_EQ(lists.FinishedTasks[0]->Result, 0);
  const std::int32_t order = lists.FinishedTasks[0]->Rec->ExtRecId1;
  EXPECT_EQ(order, 5001);
  ASSERT_EQ(server.Orders().size(), 1u);
  EXPECT_EQ(server.Orders().begin()->second.Kanum, "123 4567");

  TRecTask& removal = QueueCast(tkDeleteRecord, 7);
  // The order number from the finished add is copied over by hand, because the removal is a
  // separate task and the service finds the order by it.
  removal.Rec->ExtRecId1 = order;
  RunQueue(4);
  ASSERT_EQ(lists.FinishedTasks.size(), 2u);
  EXPECT_EQ(lists.FinishedTasks[1]->Result, 0);
  EXPECT_TRUE(server.Orders().empty());
  // Both tasks ran in the same session.
  EXPECT_EQ(server.Logins(), 1);
}

TEST_F(SaveTVThroughTheTaskThread, AServiceRefusalIsRetriedAndThenReported) {
  recorder->MaxRetriesOnError = 1;
  recorder->Initialize();
  // The fault stays set, so the retry is refused as well and the task finishes with the mapped
  // code of 349.
  server.SetFault("createRecordOrder.cfm", ServiceCode(349, "Sendung vorbei"));
  QueueCast(tkAddRecord, 8);
  RunQueue(61);
  ASSERT_EQ(lists.FinishedTasks.size(), 1u);
  EXPECT_EQ(lists.FinishedTasks[0]->Result, 281005007);
  EXPECT_EQ(lists.FinishedTasks[0]->Rec->ExtRecId1, 0);
  EXPECT_TRUE(server.Orders().empty());
}

// With DeleteMissingOnSync on, a recording absent from the archive is deleted. A failed read must
// therefore not look like an empty archive, or a short outage would wipe the user's recordings.
TEST_F(SaveTVThroughTheTaskThread, AnArchiveThatCannotBeReadDeletesNoRecording) {
  struct TCase {
    const char* name;
    peers::TOnlineRecFault fault;
  };
  KeepUserRecordings();
  recorder->DeleteMissingOnSync = true;
  recorder->Initialize();
  UserRecording(SaveTVRecorderId, "Geplant", 1234567);
  for (const TCase& c : {TCase{"http error", HttpStatus(500)}, TCase{"no session", ServiceCode(438)},
                         TCase{"html", RawBody("<html><body>Wartung</body></html>")}, TCase{"empty", RawBody("")},
                         TCase{"time-out", Delay(1500)},
                         TCase{"no list", RawBody("<response><ErrorCodeID>0</ErrorCodeID></response>")}}) {
    server.SetFault("getVideoArchive.cfm", c.fault);
    Sync(SaveTVRecorderId);
    EXPECT_EQ(UserRecordingNames(), std::vector<std::string>{"Geplant"}) << c.name;
    EXPECT_TRUE(sentAgain.empty()) << c.name;
  }
  // The archive read in full, without the recording: the service no longer holds it.
  server.ClearFaults();
  // The counterpart to the loop: the same recording does go once the read succeeds, so the rounds
  // above did not pass merely because deletion was off.
  Sync(SaveTVRecorderId);
  EXPECT_TRUE(UserRecordingNames().empty());
}

// One unreadable row is enough to hold back the deletion: it yields no item, yet it may stand for
// the very recording that seems to be missing.
TEST_F(SaveTVThroughTheTaskThread, AnArchiveRowThatCannotBeReadMayBeTheUsersRecording) {
  KeepUserRecordings();
  recorder->DeleteMissingOnSync = true;
  recorder->Initialize();
  UserRecording(SaveTVRecorderId, "Geplant", 1234567);
  server.AddArchiveRow({"PLANNED", "123 4567", "Geplant", "kein Datum", "45", "", "77"});
  Sync(SaveTVRecorderId);
  EXPECT_EQ(UserRecordingNames(), std::vector<std::string>{"Geplant"});
  EXPECT_TRUE(sentAgain.empty());
}

}  // namespace
}  // namespace qv::test
