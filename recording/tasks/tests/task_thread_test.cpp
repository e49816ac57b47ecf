/*
 * Drives the recording task thread with a scripted recorder and a clock that the tests move
 * themselves, so that retry times and status passes need no real waiting. A typical test adds
 * recorders, queues tasks, lets the thread run and then looks at the finished tasks and at the
 * calls the recorder noted. The recorder's answers and the uptime have to be set before the thread
 * runs, because they decide how often a task is tried. Later tests cover the initialisation pass,
 * the status pass, synchronising and pausing.
 */
#include "recording/recorders/recorder_errors.h"
#include "recording/tasks/tests/task_thread_fixture.h"

namespace qv::test {
namespace {

// Both tasks concern the same recording on recorder 100, so neither has to reach it: each ends as
// cancelled and done, and the recorder notes no call. The deletion still reports 0, so a cancelled
// task does not look like a failed one.
TEST_F(TaskThreadTest, AnAddAndALaterDeleteOfOneRecordingCancelEachOther) {
  TScriptedRecorder& recorder = AddRecorder(100);
  Queue(tkAddRecord, 100, 7);
  Queue(tkDeleteRecord, 100, 7, 3);
  RunQueue(4);
  ASSERT_EQ(lists.FinishedTasks.size(), 2u);
  for (const auto& task : lists.FinishedTasks) {
    EXPECT_TRUE(task->Cancelled);
    EXPECT_TRUE(task->Done);
  }
  EXPECT_EQ(lists.FinishedTasks[1]->Kind, tkDeleteRecord);
  EXPECT_EQ(lists.FinishedTasks[1]->Result, 0);
  EXPECT_TRUE(recorder.Calls().empty());
}

struct AttemptCase {
  // Becomes the last part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  bool recorderListed;
  // Also decides whether a later initialisation attempt succeeds, so a recorder that starts
  // uninitialised stays that way through all tries.
  bool recorderInitialized;
  std::int32_t kind;
  std::int32_t answer;
  // Has to be just longer than the retry time under test: 61 for a minute, 16 for 15 s. With a
  // shorter step a cycle could pass without a try.
  int stepSeconds;
  int expectedRuns;
  std::int32_t expectedResult;
};

class TaskAttemptsTest : public TaskThreadTest, public ::testing::WithParamInterface<AttemptCase> {};

TEST_P(TaskAttemptsTest, FailedTasksAreRetriedUpToTheirLimit) {
  const AttemptCase& c = GetParam();
  if (c.recorderListed) {
    TScriptedRecorder& recorder = AddRecorder(100, true, c.recorderInitialized);
    // The same answer is scripted for adding and deleting, so one row works for either kind. In
    // the first row this single entry has to serve all six tries.
    recorder.AddAnswers = {c.answer};
    recorder.DeleteAnswers = {c.answer};
    recorder.InitSucceeds = c.recorderInitialized;
  }
  Queue(c.kind, 100, 7, c.kind == tkDeleteRecord ? 3 : 1);
  EXPECT_EQ(RunQueue(c.stepSeconds), c.expectedRuns);
  ASSERT_EQ(lists.FinishedTasks.size(), 1u);
  EXPECT_EQ(lists.FinishedTasks[0]->Result, c.expectedResult);
}

INSTANTIATE_TEST_SUITE_P(
    Tasks, TaskAttemptsTest,
    ::testing::Values(
        // Defaults: five retries a minute apart after the first try.
        AttemptCase{"InitialisedRecorder", true, true, tkAddRecord, 281005002, 61, 6, 281005002},
        // Not initialised: 15 s apart, still up to the recorder's limit.
        AttemptCase{"UninitialisedRecorder", true, false, tkAddRecord, 281005006, 16, 6, 281005006},
        // No recorder takes it: eleven tries, 15 s apart.
        AttemptCase{"NoRecorder", false, false, tkAddRecord, 0, 16, 11, RecNotInitialized},
        // A deletion whose recorder is gone ends well after its third try.
        AttemptCase{"DeletionWithoutRecorder", false, false, tkDeleteRecord, 0, 16, 3, 0},
        // The recorder does not know the record any more: as good as deleted.
        AttemptCase{"DeletionOfUnknownRecord", true, true, tkDeleteRecord, RecDeletionUnknownId, 61, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The uptime starts at 5 s. The first try runs at once; the retry is due after 1 + 25 = 26 s, so
// it is still held back after 20 s and runs after 20 + 7 = 27 s.
TEST_F(TaskThreadTest, NoRetryComesEarlierThanTheUptimeFloorButTheFirstTryIsNotDelayed) {
  bootMs = 5000;
  TScriptedRecorder& recorder = AddRecorder(100);
  recorder.AddAnswers = {281005002};
  recorder.TimeRetryOnError = 1;
  Queue(tkAddRecord, 100, 7);
  ASSERT_TRUE(RanTask());
  EXPECT_EQ(recorder.CountCalls("add:"), 1);
  // 1 s retry time plus the 25 s left until 30 s of uptime.
  Advance(20);
  EXPECT_FALSE(RanTask());
  Advance(7);
  EXPECT_TRUE(RanTask());
  EXPECT_EQ(recorder.CountCalls("add:"), 2);
}

TEST_F(TaskThreadTest, TimeUntilUptimeCountsDownToZero) {
  bootMs = 10000;
  // The result is a fraction of a day, so it is multiplied by 86400 to get seconds: 30 - 10 = 20.
  // Past the floor, at 31 s, it stays at 0 and does not turn negative.
  EXPECT_NEAR(TRecTaskManager::TimeUntilUptime(30) * 86400.0, 20.0, 1e-6);
  bootMs = 31000;
  EXPECT_EQ(TRecTaskManager::TimeUntilUptime(30), 0);
}

TEST_F(TaskThreadTest, ARemindTaskForARecorderThatDoesNotHandleRemindersSucceedsWithoutIt) {
  TScriptedRecorder& recorder = AddRecorder(100);
  recorder.HandleRemind = false;
  Queue(tkRemindEvent, 100, 7).Force = false;
  RunQueue(4);
  ASSERT_EQ(lists.FinishedTasks.size(), 1u);
  EXPECT_EQ(lists.FinishedTasks[0]->Result, 0);
  EXPECT_EQ(recorder.CountCalls("remind:"), 0);
}

TEST_F(TaskThreadTest, ASwitchChannelTaskIsDoneAfterOneTryWhateverTheResult) {
  TScriptedRecorder& recorder = AddRecorder(100);
  recorder.CanSwitchChannel = true;
  recorder.OtherAnswers = {281005006};
  // The task names recorder 0, and the call still arrives at recorder 100, which can switch
  // channels.
  TRecTask& task = Queue(tkSwitchChannel, 0, 0);
  task.Kanum = 4711;
  EXPECT_EQ(RunQueue(4), 1);
  EXPECT_EQ(recorder.Calls(), std::vector<std::string>{"switch:4711"});
  EXPECT_EQ(lists.FinishedTasks[0]->Result, 281005006);
  // The failure waits for the status pass as a pending error.
  ASSERT_EQ(recorder.PendingErrors.size(), 1u);
  EXPECT_EQ(recorder.PendingErrors[0].Text, "switching channel failed.");
}

TEST_F(TaskThreadTest, AnAddReachesOnlyItsRecorderAndBringsBackTheRecorderSideFields) {
  TScriptedRecorder& own = AddRecorder(100);
  TScriptedRecorder& other = AddRecorder(101);
  Queue(tkAddRecord, 100, 7);
  RunQueue(4);
  EXPECT_EQ(own.Calls(), std::vector<std::string>{"add:Cast7"});
  EXPECT_TRUE(other.Calls().empty());
  EXPECT_EQ(lists.FinishedTasks[0]->Rec->ExtRecId3, "ext-Cast7");
  ASSERT_FALSE(own.StatusLog.empty());
  // Searching backwards from position 0 can only match at the start, so this tests for a prefix
  // and leaves the rest of the line open.
  EXPECT_EQ(own.StatusLog.back().Text.rfind("adding record [Cast7] ", 0), 0u);
}

TEST_F(TaskThreadTest, AnAddIsNotHandedBackToTheRecorderItCameFrom) {
  TScriptedRecorder& recorder = AddRecorder(100);
  // This field is the recorder the recording came from, while the first number given to Queue is
  // the one it is meant for. With both at 100 the add must not be called.
  Queue(tkAddRecord, 100, 7).RecorderID = 100;
  RunQueue(16);
  EXPECT_TRUE(recorder.Calls().empty());
}

TEST_F(TaskThreadTest, AnExceptionInsideARecorderBecomesTheEncapsulationError) {
  struct TThrowing : TScriptedRecorder {
    using TScriptedRecorder::TScriptedRecorder;
    std::int32_t AddRecord(TSIFI&) override { throw std::runtime_error("broken"); }
  };
  auto recorder = std::make_unique<TThrowing>(100);
  recorder->Active = recorder->Initialized = true;
  // Without retries the first exception already ends the task, so one finished task with the error
  // code is enough to check.
  recorder->MaxRetriesOnError = 0;
  // The plain pointer has to be taken before the next line moves the ownership into Recorders.
  lists.ActiveRecorders.push_back(recorder.get());
  lists.Recorders.push_back(std::move(recorder));
  Queue(tkAddRecord, 100, 7);
  RunQueue(61);
  ASSERT_EQ(lists.FinishedTasks.size(), 1u);
  EXPECT_EQ(lists.FinishedTasks[0]->Result, RecEncapsulationError);
}

// One cycle handles both recorders. The good one becomes selectable and, because of SyncAfterInit,
// gets a synchronise task queued; the bad one loses Active and keeps its error for the status
// pass.
TEST_F(TaskThreadTest, TheInitialisationPassStartsTheActiveRecordersAndSwitchesFailuresOff) {
  TScriptedRecorder& good = AddRecorder(100, true, false);
  good.SyncAfterInit = true;
  TScriptedRecorder& bad = AddRecorder(101, true, false);
  bad.InitSucceeds = false;
  lists.InitPassRequested = true;
  thread.RunCycle();
  EXPECT_TRUE(good.Initialized);
  EXPECT_FALSE(bad.Active);
  EXPECT_TRUE(thread.HasActiveRecorder());
  EXPECT_TRUE(lists.RecordersChanged);
  EXPECT_EQ(lists.WindowPending, std::vector<TRecorder*>{&good});
  ASSERT_EQ(lists.SelectableRecorders.size(), 1u);
  EXPECT_EQ(lists.SelectableRecorders[0].second, &good);
  ASSERT_EQ(lists.TaskQueue.size(), 1u);
  EXPECT_EQ(lists.TaskQueue[0]->Kind, tkSynchronise);
  ASSERT_EQ(bad.PendingErrors.size(), 1u);
  EXPECT_EQ(bad.PendingErrors[0].Text, "error initializing recorder.");
  EXPECT_EQ(bad.PendingErrors[0].Value, 281005001);
}

TEST_F(TaskThreadTest, TheStatusPassReportsOneErrorPerRecorderAndPass) {
  TScriptedRecorder& recorder = AddRecorder(100);
  recorder.AddLine(recorder.PendingErrors, "first", 281005006);
  recorder.AddLine(recorder.PendingErrors, "dropped without debug info", -1);
  recorder.AddLine(recorder.PendingErrors, "plain", 0);
  // Steps of 4 s are longer than the 3000 ms between status passes, so each round can report.
  // Three lines go in and two come out, since the one with value -1 is dropped.
  for (int pass = 0; pass < 3; ++pass) {
    thread.RunCycle();
    Advance(4);
  }
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_NE(logged[0].find(" error 281005006: hardware not ready (first)"), std::string::npos);
  EXPECT_EQ(logged[1], "0 plain");
  EXPECT_EQ(recorder.ErrorLog.size(), 2u);
  EXPECT_TRUE(recorder.PendingErrors.empty());
}

TEST_F(TaskThreadTest, AnIdleThreadWaitsOnceBetweenTwoStatusPasses) {
  TScriptedRecorder& recorder = AddRecorder(100);
  recorder.AddLine(recorder.PendingErrors, "one", 0);
  recorder.AddLine(recorder.PendingErrors, "two", 0);
  std::vector<int> waits;
  // The replaced Sleep moves both clocks on by the time asked for. If they stood still, the next
  // status pass would not come due and "two" would stay unreported.
  thread.Sleep = [this, &waits](int Ms) {
    waits.push_back(Ms);
    unixMs += Ms;
    bootMs += Ms;
  };
  for (int cycle = 0; cycle < 3; ++cycle) thread.RunCycle();
  EXPECT_EQ(logged, (std::vector<std::string>{"0 one", "0 two"}));
  EXPECT_EQ(waits, std::vector<int>{3000});
}

class SyncAfterReadTest : public TaskThreadTest,
                          public ::testing::WithParamInterface<TScriptedRecorder::TEnumerateEnd> {};

TEST_P(SyncAfterReadTest, OnlyAListReadInFullChangesTheUsersRecordings) {
  KeepUserRecordings();
  TScriptedRecorder& recorder = AddRecorder(100);
  // With this set, a complete list that lacks "Planned" removes it from the user's recordings.
  // That makes an incomplete list dangerous to act on, which the failing cases check.
  recorder.DeleteMissingOnSync = true;
  const TRec& planned = UserRecording(100, "Planned", 512);
  // A recording the user does not have, read before the failure.
  TSIFI found;
  found.Title = "Found";
  found.Kanum = 777;
  // Times count in days: 0.1 is 2.4 hours after the planned start and 0.05 is a length of 72
  // minutes. The planned recording is read here, before Sync may remove it.
  found.TimeStart = planned.Start + 0.1;
  found.TimeEnd = found.TimeStart + 0.05;
  recorder.NextItems = {found};
  recorder.EnumerateEnd = GetParam();
  Sync(100);
  EXPECT_EQ(recorder.CountCalls("enumerate"), 1);
  if (GetParam() == TScriptedRecorder::ReadsAll) {
    EXPECT_EQ(UserRecordingNames(), std::vector<std::string>{"Found"});
  } else {
    EXPECT_EQ(UserRecordingNames(), std::vector<std::string>{"Planned"});
    EXPECT_TRUE(takenOver.empty());
    EXPECT_TRUE(sentAgain.empty());
  }
  // The list read from the recorder is dropped after every outcome, so a later synchronisation
  // cannot work with an old one.
  EXPECT_FALSE(recorder.Items.has_value());
}

INSTANTIATE_TEST_SUITE_P(Reads, SyncAfterReadTest,
                         ::testing::Values(TScriptedRecorder::FailsWithCode, TScriptedRecorder::Throws,
                                           TScriptedRecorder::LeavesNoList, TScriptedRecorder::ReadsAll));

// The task stays queued during the pause and runs exactly once after EndPause; it is neither lost
// nor counted as a failed try.
TEST_F(TaskThreadTest, APausedThreadStartsNoTask) {
  TScriptedRecorder& recorder = AddRecorder(100);
  Queue(tkAddRecord, 100, 7);
  thread.BeginPause();
  EXPECT_EQ(RunQueue(4, 5), 0);
  thread.EndPause();
  EXPECT_EQ(RunQueue(4), 1);
  EXPECT_EQ(recorder.CountCalls("add:"), 1);
}

}  // namespace
}  // namespace qv::test
