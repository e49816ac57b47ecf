#pragma once
// TRecTaskManager: the recorder task thread. Every call that reaches an outside recorder runs
// here, one task at a time, so that slow programs, servers and plug-ins never block a window.
// Each cycle it runs a requested initialisation pass of the active recorders, else every 3 s a
// status pass that moves one pending message and one pending error per recorder to the log
// and the user, else the next task whose time has come; failed tasks are retried on a timer
// and finished ones wait in FinishedTasks for the main thread.
//
// The lists and flags it shares with the manager are in TRecTaskLists; it holds TaskLock only
// while it selects, moves or completes a task and moves lines, never across a recorder call or
// a callback. Times come from the platform clock (injectable): wall time for NextAttempt,
// the tick count for the time since the system started.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/core/threads.h"
#include "recording/marks/mark_lists.h"
#include "recording/tasks/broadcast_lookup.h"
#include "recording/tasks/channel_positions.h"
#include "recording/tasks/rec_task_lists.h"

namespace qv {

// What the thread calls on the recorder manager and, through it, on the user marks store.
struct TRecTaskCallbacks {
  std::function<std::int32_t(std::int32_t ChannelId)> KanumOfChannel;
  std::function<std::int32_t(std::int32_t Kanum)> ChannelOfKanum;
  // The store's recording of an item, or nullptr.
  std::function<TRec*(const TSIFI& Item)> FindRecord;
  // Whether the store takes recordings a recorder reports (the manager's add event is set).
  std::function<bool()> CanAddRecord;
  std::function<void(TRec& Rec, std::int32_t RecorderID, std::int32_t Extra, std::int32_t Code)> AddResult;
  std::function<void(TRec& Rec, std::int32_t RecorderID, std::int32_t Code)> DeleteResult;
  std::function<void(TRec& Rec, std::int32_t LeftOut, bool Force, std::int32_t Extra)> QueueAddRecord;
  std::function<void(TRec& Rec, std::int32_t LeftOut, std::int32_t Extra)> MirrorAddedRecord;
  std::function<void(TRec& Rec, std::int32_t LeftOut, std::int32_t Flag)> MirrorDeletedRecord;
  std::function<void(std::int32_t RecorderID, std::int32_t Code, const std::string& Text)> LogTaskError;
  // Shows a recorder's message on the main thread and returns once it was closed.
  std::function<void(TRecorder& Recorder, const std::string& Text, std::int32_t DialogType)> ShowRecorderMessage;
};

class TRecTaskManager : public TThread {
public:
  static constexpr int IdleSleepMs = 20;
  static constexpr TDateTime StatusInterval = 0.000034722;  // 3 s
  static constexpr int FallbackRetrySeconds = 15;
  static constexpr int FallbackRetryAfterBoot = 30;
  static constexpr int AttemptsWithoutRecorder = 10;

  TRecTaskManager(TRecTaskLists& Lists, TBroadcastLookup& Lookup);
  // Terminates the thread and waits for it.
  ~TRecTaskManager() override;

  TRecTaskCallbacks Callbacks;
  // The user's recordings, walked by the sync pass under RecordingsLock.
  TSpezialRecList* Recordings = nullptr;
  TChannelPositions Positions;
  // How the thread sleeps, the idle wait for work included; tests that drive cycles by hand make
  // it instant.
  std::function<void(int Ms)> Sleep;

  void BeginPause() { ++pauseCounter_; }
  void EndPause() {
    --pauseCounter_;
    Wake();
  }
  int PauseCounter() const { return pauseCounter_; }
  bool Busy() const { return busy_; }
  bool HasActiveRecorder() const { return hasActiveRecorder_; }
  bool CanSwitchChannel() const { return canSwitchChannel_; }
  bool FinishedPending() const { return finishedPending_; }
  void ClearFinishedPending() { finishedPending_ = false; }
  bool RecorderWindowsExist() const { return recorderWindowsExist_; }
  void SetRecorderWindowsExist(bool Exist) {
    recorderWindowsExist_ = Exist;
    Wake();
  }
  // Ends an idle wait at once: work was queued or requested, or the thread is to stop.
  void Wake() { wake_.SetEvent(); }
  // The idle countdown becomes the larger of itself and Ms.
  void Postpone(int Ms);
  void SetStatusPrefix(const std::string& Text);
  std::string StatusPrefix() const;

  // One cycle of the thread body; tests drive it by hand instead of starting the thread.
  void RunCycle();
  // What the thread does on its way out: waits for the recorder windows to go, then shuts
  // every active recorder down.
  void ShutdownRecorders();
  // The time left until the system has run Seconds, in days; 0 once passed.
  static TDateTime TimeUntilUptime(std::int32_t Seconds);

  // The sync pass of a recorder after it enumerated (or pushed) its items.
  void SyncRecordings(TRecorder& Recorder, bool IsPrimary);

protected:
  void Execute() override;

private:
  void Pause(int Ms);
  // The idle wait: until Wake, the next status pass or (UntilRetry) the next retry falls due.
  void WaitForWork(bool UntilRetry);
  // Milliseconds until the next status pass or, UntilRetry, the earliest retry of a queued task.
  int MsUntilDue(bool UntilRetry);
  void InitializeRecorders();
  void StatusPass();
  void ReportPendingError(TRecorder& Recorder, const TRecorderLine& Line);
  void SelectTask();
  void CancelAddDeletePairs();
  void ExecuteTask(TRecTask& Task);
  void ExecuteRecordTask(TRecTask& Task);
  void ExecuteSwitchChannel(TRecTask& Task);
  void ExecuteEnumerate(TRecTask& Task, bool Enumerate);
  void ExecuteSwitchOn(TRecTask& Task);
  void ExecuteStop(TRecTask& Task, bool SwitchOff);
  void CompleteOrRetry(TRecTask& Task);
  void CompleteTask(TRecTask& Task);
  // The item of the task's recording, with the channel position filled in.
  std::unique_ptr<TSIFI> ItemOf(const TRec& Rec) const;
  std::vector<TRecorder*> ActiveSnapshot();
  void Status(TRecorder& Recorder, const std::string& Text);
  void PendingError(TRecorder& Recorder, const std::string& Text, std::int32_t Code);

  void SyncUserRecordings(TRecorder& Recorder, bool IsPrimary);
  void SyncRecorderItems(TRecorder& Recorder);
  void TakeOverItem(TRecorder& Recorder, const TSIFI& Item);

  TRecTaskLists& lists_;
  TBroadcastLookup& lookup_;
  std::atomic<int> pauseCounter_ = 0;
  std::atomic<bool> busy_ = false;
  std::atomic<bool> hasActiveRecorder_ = false;
  std::atomic<bool> canSwitchChannel_ = false;
  std::atomic<bool> finishedPending_ = false;
  std::atomic<bool> recorderWindowsExist_ = false;
  std::atomic<int> idleCountdown_ = 0;
  TEvent wake_{false, false};
  TRecTask* currentTask_ = nullptr;
  TDateTime nextStatusTime_ = 0;
  mutable std::mutex prefixLock_;
  std::string statusPrefix_;
};

// Leaves a task thread that would not end to itself, still inside a recorder's call: the
// object stays alive (a plug-in call that returns then stops its thread for good).
void AbandonTaskThread(std::unique_ptr<TRecTaskManager> Thread);

}  // namespace qv
