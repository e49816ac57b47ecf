#pragma once
// The task thread driven cycle by cycle on the test's own thread, on a clock the test moves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/settings/user.h"
#include "foundation/time/date_time_utils.h"
#include "platform/core/clock.h"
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

  std::int64_t unixMs = DateTimeToUnixMilliseconds(EncodeDate(2026, 12, 15) + 10.0 / 24.0);
  std::int64_t bootMs = 3600000;
  ScopedClockOverride clock{{[this] { return unixMs; }, [this] { return bootMs; }}};
  TVD data;
  TBroadcastLookup lookup{data};
  TRecTaskLists lists;
  TRecTaskManager thread{lists, lookup};
  std::vector<std::string> logged;
};

}  // namespace qv::test
