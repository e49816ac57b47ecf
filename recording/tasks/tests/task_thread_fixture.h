#pragma once
// The task thread driven cycle by cycle on the test's own thread, on a clock the test moves.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/settings/user.h"
#include "foundation/time/date_time_utils.h"
#include "platform/core/clock.h"
#include "recording/marks/sifi.h"
#include "recording/tasks/rec_task_manager.h"
#include "recording/tasks/tests/scripted_recorder.h"

namespace qv::test {

class TaskThreadTest : public ::testing::Test {
protected:
  TaskThreadTest() {
    thread.Sleep = [](int) {};
    lookup.Sleep = [](int) {};
    thread.Callbacks.LogTaskError = [this](std::int32_t, std::int32_t code, const std::string& text) {
      logged.push_back(std::to_string(code) + " " + text);
    };
  }

  TScriptedRecorder& AddRecorder(std::int32_t Id, bool Active = true, bool Initialized = true) {
    auto recorder = std::make_unique<TScriptedRecorder>(Id, "R" + std::to_string(Id));
    TScriptedRecorder& result = *recorder;
    result.LineLock = &lists.TaskLock;
    result.Active = Active;
    result.Initialized = Initialized;
    if (Active) lists.ActiveRecorders.push_back(&result);
    lists.Recorders.push_back(std::move(recorder));
    return result;
  }

  // A recorder of a real kind, active and listed as the manager lists it, with no sync of its
  // own after the initialisation.
  template <class TKind>
  TKind& AddKindRecorder(std::int32_t Id) {
    auto recorder = std::make_unique<TKind>();
    TKind& result = *recorder;
    result.RecorderID = Id;
    result.LineLock = &lists.TaskLock;
    result.SyncAfterInit = false;
    result.Active = true;
    lists.ActiveRecorders.push_back(&result);
    lists.Recorders.push_back(std::move(recorder));
    return result;
  }

  TRecTask& Queue(std::int32_t Kind, std::int32_t RecorderId, std::int32_t RecId, std::uint8_t TransferState = 1) {
    auto task = std::make_unique<TRecTask>();
    task->Kind = Kind;
    task->Force = true;
    task->Rec = std::make_unique<TRec>();
    task->Rec->Id = RecId;
    task->Rec->RecorderId = RecorderId;
    task->Rec->TransferState = TransferState;
    task->Rec->Start = UserClockNow() + 1;
    task->Rec->Stop = task->Rec->Start + 0.05;
    task->Rec->Cast->Title = "Cast" + std::to_string(RecId);
    TRecTask& result = *task;
    lists.TaskQueue.push_back(std::move(task));
    return result;
  }

  // A task for the recording of a broadcast on that channel, starting with its recording.
  TRecTask& QueueCast(std::int32_t Kind, std::int32_t RecorderId, std::int32_t RecId, std::int32_t Kanum) {
    TRecTask& task = Queue(Kind, RecorderId, RecId);
    task.Rec->Cast->Kanum = Kanum;
    task.Rec->Cast->Start = task.Rec->Start;
    return task;
  }

  // A status pass may come first; true when one of the next two cycles carried a task out.
  bool RanTask() {
    for (int cycle = 0; cycle < 2; ++cycle) {
      const std::size_t finished = lists.FinishedTasks.size();
      lists.RetryTasks.clear();
      thread.RunCycle();
      if (lists.FinishedTasks.size() != finished || !lists.RetryTasks.empty()) return true;
    }
    return false;
  }

  void Advance(int Seconds) {
    unixMs += Seconds * 1000LL;
    bootMs += Seconds * 1000LL;
  }

  // Cycles (moving the clock on by StepSeconds after each) until the queue is empty; the number
  // of cycles that ran a task.
  int RunQueue(int StepSeconds, int MaxCycles = 200) {
    int ran = 0;
    for (int i = 0; i < MaxCycles && !lists.TaskQueue.empty(); ++i) {
      ran += RanTask() ? 1 : 0;
      Advance(StepSeconds);
    }
    return ran;
  }

  // The sync pass works on userRecordings as on the store's: what it deletes leaves the list,
  // what it takes over from the recorder joins it, what it sends to the recorder again is noted.
  void KeepUserRecordings() {
    thread.Recordings = &userRecordings;
    thread.Callbacks.FindRecord = [this](const TSIFI& Item) -> TRec* {
      for (int i = 0; i < userRecordings.GetCount(); ++i)
        if (RecordMatchesItem(userRecordings.GetItem(i), &Item)) return userRecordings.GetItem(i);
      return nullptr;
    };
    thread.Callbacks.CanAddRecord = [] { return true; };
    thread.Callbacks.AddResult = [this](TRec& Rec, std::int32_t, std::int32_t, std::int32_t) {
      TRec& copy = *ownedRecordings.emplace_back(std::make_unique<TRec>());
      copy.Assign(Rec);
      userRecordings.Add(&copy);
      takenOver.push_back(Rec.Name);
    };
    thread.Callbacks.DeleteResult = [this](TRec& Rec, std::int32_t, std::int32_t) { userRecordings.Remove(&Rec); };
    thread.Callbacks.QueueAddRecord = [this](TRec& Rec, std::int32_t, bool, std::int32_t) { sentAgain.push_back(Rec.Name); };
  }

  // A recording of the user's, in step with its recorder, of a broadcast tomorrow on Kanum.
  TRec& UserRecording(std::int32_t RecorderId, const std::string& Title, std::int32_t Kanum) {
    TRec& rec = *ownedRecordings.emplace_back(std::make_unique<TRec>());
    rec.RecorderId = RecorderId;
    rec.Name = rec.Cast->Title = Title;
    rec.Cast->Kanum = Kanum;
    rec.Start = rec.Cast->Start = std::floor(UserClockNow()) + 1 + 20.0 / 24;
    rec.Stop = rec.Cast->Stop = rec.Start + 1.0 / 24;
    userRecordings.Add(&rec);
    return rec;
  }

  // One sync of the recorder as its kind-5 task runs it.
  void Sync(std::int32_t RecorderId) {
    TRecTask& task = Queue(tkSynchronise, RecorderId, 0);
    task.RecorderID = RecorderId;
    task.Rec.reset();
    RunQueue(4);
  }

  std::vector<std::string> UserRecordingNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < userRecordings.GetCount(); ++i) names.push_back(userRecordings.GetItem(i)->Name);
    return names;
  }

  std::int64_t unixMs = DateTimeToUnixMilliseconds(EncodeDate(2026, 12, 15) + 10.0 / 24.0);
  std::int64_t bootMs = 3600000;
  ScopedClockOverride clock{{[this] { return unixMs; }, [this] { return bootMs; }}};
  TVD data;
  TBroadcastLookup lookup{data};
  TRecTaskLists lists;
  TRecTaskManager thread{lists, lookup};
  std::vector<std::string> logged;
  std::vector<std::unique_ptr<TRec>> ownedRecordings;
  TSpezialRecList userRecordings;
  std::vector<std::string> takenOver;
  std::vector<std::string> sentAgain;
};

}  // namespace qv::test
