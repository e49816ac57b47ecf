/*
 * Runs the recorder task thread. Execute repeats RunCycle until the thread is told to end and then
 * shuts the active recorders down. A cycle either initialises recorders, makes a status pass, or
 * picks a due task and carries it out. A task that fails and may be retried stays in TaskQueue
 * with a later NextAttempt; the others move to FinishedTasks for the main thread. TaskLock is
 * taken only around list access and is released before recorder calls and callbacks.
 */
#include "recording/tasks/rec_task_manager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <thread>
#include <unordered_set>

#include "foundation/settings/user.h"
#include "foundation/support/error_codes.h"
#include "recording/recorders/recorder_errors.h"
#include "recording/tasks/recorder_calls.h"

namespace qv {
namespace {

constexpr double MsPerDay = 86400000.0;
constexpr double SecondsPerDay = 86400.0;

}  // namespace

void AbandonTaskThread(std::unique_ptr<TRecTaskManager> Thread) {
  // Never freed, not even at the process's end, while the thread may still run.
  static auto* abandoned = new std::vector<TRecTaskManager*>;
  Thread->Abandon();
  // release() gives up ownership without running the destructor, whose WaitFor would block until
  // the thread ends.
  abandoned->push_back(Thread.release());
}

TRecTaskManager::TRecTaskManager(TRecTaskLists& Lists, TBroadcastLookup& Lookup) : lists_(Lists), lookup_(Lookup) {}

TRecTaskManager::~TRecTaskManager() {
  // The order matters: a held thread must run on to notice Terminate, Wake cuts its wait for work
  // short, and WaitFor keeps the members alive until the thread has finished.
  Resume();
  Terminate();
  Wake();
  WaitFor();
}

// Raises the countdown to at least Ms and never shortens it: with 500 left, 200 changes nothing. A
// failed exchange reloads current, so the loop checks again against what another thread has just
// stored.
void TRecTaskManager::Postpone(int Ms) {
  int current = idleCountdown_;
  while (current < Ms && !idleCountdown_.compare_exchange_weak(current, Ms)) {
  }
}

void TRecTaskManager::SetStatusPrefix(const std::string& Text) {
  const std::lock_guard guard(prefixLock_);
  statusPrefix_ = Text.empty() ? std::string() : Text + ": ";
}

std::string TRecTaskManager::StatusPrefix() const {
  const std::lock_guard guard(prefixLock_);
  return statusPrefix_;
}

TDateTime TRecTaskManager::TimeUntilUptime(std::int32_t Seconds) {
  // Widened before the multiplication, so large values of Seconds do not overflow. For 120 seconds
  // and an uptime of 45000 ms, 75000 ms are left, which is returned as about 0.00087 days.
  const std::int64_t left = static_cast<std::int64_t>(Seconds) * 1000 - static_cast<std::int64_t>(GetTickCount64());
  return left > 0 ? left / MsPerDay : 0;
}

void TRecTaskManager::Pause(int Ms) {
  if (Sleep) {
    Sleep(Ms);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(Ms));
  }
}

int TRecTaskManager::MsUntilDue(bool UntilRetry) {
  TDateTime due = nextStatusTime_;
  // A retry that falls due before the next status pass shortens the wait. While paused no task may
  // start, so RunCycle then passes false.
  if (UntilRetry) {
    TCriticalSectionGuard guard(lists_.TaskLock);
    for (const auto& task : lists_.TaskQueue)
      if (task->Rec && task->Rec->NextAttempt < due) due = task->Rec->NextAttempt;
  }
  // At most one status interval, so a clock set back cannot hold the thread longer. Whole
  // milliseconds rounded up: the interval is not a whole number of them, and a wait cut below it
  // ends just before the pass is due and needs a second one.
  const double ms = std::ceil((due - UserClockNow()) * MsPerDay);
  // The lower bound of 1 ms covers a due time that has already passed.
  return static_cast<int>(std::clamp(ms, 1.0, std::ceil(StatusInterval * MsPerDay)));
}

void TRecTaskManager::WaitForWork(bool UntilRetry) {
  const int ms = MsUntilDue(UntilRetry);
  if (Sleep) {
    Sleep(ms);
    return;
  }
  wake_.WaitFor(ms);
}

void TRecTaskManager::Execute() {
  // Zero lies in the past, so the first status pass does not wait for an interval.
  nextStatusTime_ = 0;
  busy_ = false;
  while (!Terminated()) {
    CheckHold();
    RunCycle();
  }
  ShutdownRecorders();
}

void TRecTaskManager::RunCycle() {
  // Slept off in small steps, so that a long postponement delays the thread's end by no more than
  // one step.
  while (idleCountdown_ > 0 && !Terminated()) {
    Pause(IdleSleepMs);
    idleCountdown_ -= IdleSleepMs;
  }
  if (Terminated()) {
    if (pauseCounter_ > 0) {
      busy_ = false;
      Pause(2);
    }
    return;
  }
  // Cleared first, so that an activation made while the pass runs asks for the next one.
  if (pauseCounter_ == 0 && !busy_ && lists_.InitPassRequested.exchange(false)) {
    busy_ = true;
    InitializeRecorders();
    lists_.RecordersChanged = true;
    busy_ = false;
    return;
  }
  if (UserClockNow() > nextStatusTime_) {
    StatusPass();
    // Counted from the end of the pass, so a slow pass is not followed at once by another.
    nextStatusTime_ = UserClockNow() + StatusInterval;
    return;
  }
  if (currentTask_ == nullptr && pauseCounter_ == 0) {
    SelectTask();
    if (currentTask_ == nullptr) {
      busy_ = false;
      WaitForWork(true);
    }
  } else if (currentTask_ == nullptr) {
    // Paused: no task starts until EndPause wakes the thread.
    busy_ = false;
    WaitForWork(false);
  }
  if (currentTask_ != nullptr) {
    ExecuteTask(*currentTask_);
    // Either outcome sets currentTask_ back to null, so the next cycle chooses afresh.
    CompleteOrRetry(*currentTask_);
  }
}

// Polls until the recorder windows are gone, because a recorder may only be shut down after its
// window.
void TRecTaskManager::ShutdownRecorders() {
  while (recorderWindowsExist_) Pause(IdleSleepMs);
  for (TRecorder* recorder : ActiveSnapshot()) CallRecorder([&] { recorder->Shutdown(); });
  hasActiveRecorder_ = false;
}

// Callers walk the copy without TaskLock while the list may change. The pointers stay valid
// because Recorders owns the recorders and keeps them listed.
std::vector<TRecorder*> TRecTaskManager::ActiveSnapshot() {
  TCriticalSectionGuard guard(lists_.TaskLock);
  return lists_.ActiveRecorders;
}

void TRecTaskManager::Status(TRecorder& Recorder, const std::string& Text) {
  Recorder.AddLine(Recorder.StatusLog, Text, 0);
}

void TRecTaskManager::PendingError(TRecorder& Recorder, const std::string& Text, std::int32_t Code) {
  Recorder.AddLine(Recorder.PendingErrors, Text, Code);
}

void TRecTaskManager::InitializeRecorders() {
  const std::vector<TRecorder*> active = ActiveSnapshot();
  bool any = false;
  for (TRecorder* recorder : active) {
    // Only an initialised one counts: HasActiveRecorder enables the record commands.
    if (recorder->Initialized || !recorder->Active) {
      any = any || recorder->Initialized;
      continue;
    }
    ++lists_.InitCounter;
    CallRecorder([&] { return recorder->Initialize(); });
    Pause(recorder->InitDelay);
    if (recorder->Initialized) {
      any = true;
      if (recorder->SupportsChannelMap || recorder->CanReadChannels)
        CallRecorder([&] { return recorder->LoadChannelMap(""); });
      {
        TCriticalSectionGuard guard(lists_.TaskLock);
        lists_.WindowPending.push_back(recorder);
        // The sole active recorder becomes selectable even without its flag. Its old entry is
        // removed first, so initialising it again does not list it twice.
        if (recorder->Selectable || lists_.ActiveRecorders.size() == 1) {
          lists_.RemoveSelectable(recorder);
          lists_.SelectableRecorders.emplace_back(recorder->Name, recorder);
        }
      }
      Status(*recorder, "interface initialized.");
      if (recorder->SyncAfterInit) {
        auto task = std::make_unique<TRecTask>();
        task->Kind = tkSynchronise;
        task->Force = true;
        task->RecorderID = recorder->RecorderID;
        {
          TCriticalSectionGuard guard(lists_.TaskLock);
          lists_.TaskQueue.push_back(std::move(task));
        }
        Status(*recorder, "requested syncronice items.");
      }
    } else {
      PendingError(*recorder, "error initializing recorder.", RecUnknownError);
      // Later passes skip it until it is made active again.
      recorder->Active = false;
    }
    --lists_.InitCounter;
  }
  hasActiveRecorder_ = any;
  // Worked out anew from the whole snapshot, so a recorder that has just failed no longer counts.
  canSwitchChannel_ = std::any_of(active.begin(), active.end(), [](const TRecorder* each) {
    return each->Active && each->Initialized && each->CanSwitchChannel;
  });
}

void TRecTaskManager::StatusPass() {
  busy_ = true;
  // Takes at most one message and one error from each recorder, so three waiting errors need three
  // passes. The lines are copied out under TaskLock and reported after it is released.
  for (TRecorder* recorder : ActiveSnapshot()) {
    std::optional<TRecorderLine> message;
    std::optional<TRecorderLine> error;
    {
      TCriticalSectionGuard guard(lists_.TaskLock);
      if (!recorder->PendingMessages.empty()) {
        message = recorder->PendingMessages.front();
        recorder->PendingMessages.erase(recorder->PendingMessages.begin());
        recorder->StatusLog.push_back(*message);
      }
      if (!recorder->PendingErrors.empty()) {
        error = recorder->PendingErrors.front();
        recorder->PendingErrors.erase(recorder->PendingErrors.begin());
      }
    }
    if (message && Callbacks.ShowRecorderMessage) Callbacks.ShowRecorderMessage(*recorder, message->Text, message->Value);
    if (error) ReportPendingError(*recorder, *error);
  }
  busy_ = false;
}

void TRecTaskManager::ReportPendingError(TRecorder& Recorder, const TRecorderLine& Line) {
  const std::int32_t code = Line.Value;
  // Negative codes are dropped unless the recorder has DebugInfo on. Code 0 keeps its text as it
  // is, and positive codes get the time, the number and the error text in front.
  if (code < 0 && !Recorder.DebugInfo) return;
  std::string text = Line.Text;
  if (code > 0) {
    text = DateTimeText(UserClockNow()) + " error " + std::to_string(code) + ": " + GetErrorCodeText(code) + " (" +
           Line.Text + ")";
  }
  Recorder.AddLine(Recorder.ErrorLog, text, code);
  if (Callbacks.LogTaskError) Callbacks.LogTaskError(Recorder.RecorderID, code, text);
}

void TRecTaskManager::SelectTask() {
  TCriticalSectionGuard guard(lists_.TaskLock);
  // SelectTask runs only while currentTask_ is null, so a pair taken out here cannot include a
  // task being carried out.
  if (lists_.TaskQueue.size() > 1) CancelAddDeletePairs();
  const TDateTime now = UserClockNow();
  for (const auto& task : lists_.TaskQueue) {
    // A task without a recording is due at once. The others wait for NextAttempt, which lets a
    // later task overtake one that is waiting for its retry.
    if (!task->Rec || task->Rec->NextAttempt < now) {
      currentTask_ = task.get();
      busy_ = true;
      return;
    }
  }
}

// Takes out one pair per call. For add 5, add 8, delete 8, delete 5 the backward scan ends on add
// 5, so the pair for 5 is cancelled and the one for 8 stays queued.
void TRecTaskManager::CancelAddDeletePairs() {
  TRecTaskList& queue = lists_.TaskQueue;
  // Backwards, noting the deletions behind each position: the last add met that has one is
  // the first in queue order. One pass, however long the queue.
  std::unordered_set<std::int32_t> deletedLater;
  auto add = queue.end();
  for (auto each = queue.end(); each != queue.begin();) {
    --each;
    const TRecTask& task = **each;
    if (!task.Rec) continue;
    if (task.Kind == tkDeleteRecord) deletedLater.insert(task.Rec->Id);
    if (task.Kind == tkAddRecord && !task.Done && deletedLater.count(task.Rec->Id) != 0) add = each;
  }
  if (add == queue.end()) return;
  const std::int32_t id = (*add)->Rec->Id;
  // This search cannot come up empty: add is only set when a deletion with the same Id lies behind
  // it.
  const auto del = std::find_if(add + 1, queue.end(), [&](const auto& each) {
    return each->Kind == tkDeleteRecord && each->Rec && each->Rec->Id == id;
  });
  for (TRecTask* task : {add->get(), del->get()}) {
    task->Cancelled = true;
    task->Done = true;
    // RetryTasks may only point to tasks that are still in TaskQueue.
    std::erase(lists_.RetryTasks, task);
  }
  (*del)->Result = 0;
  // The moves leave null entries in the queue, which must be erased before TaskLock is released
  // because other scans dereference every entry.
  lists_.FinishedTasks.push_back(std::move(*add));
  lists_.FinishedTasks.push_back(std::move(*del));
  // Erasing the later entry first keeps the earlier iterator valid.
  queue.erase(del);
  queue.erase(add);
  finishedPending_ = true;
}

void TRecTaskManager::CompleteOrRetry(TRecTask& Task) {
  const TDateTime now = UserClockNow();
  bool retry = false;
  {
    TCriticalSectionGuard guard(lists_.TaskLock);
    if (Task.Rec) {
      TRec& rec = *Task.Rec;
      TRecorder* recorder = lists_.FindActive(rec.RecorderId);
      rec.ResultCode = Task.Result;
      if (rec.TransferState == 3) {
        // An unknown id leaves nothing to delete, so the task ends with 0. ResultCode, set before,
        // keeps the recorder's own answer.
        if (Task.Result == RecDeletionUnknownId) {
          Task.Result = 0;
          Task.Done = true;
        }
        if (rec.Attempts >= 2 && recorder == nullptr) {
          Task.Result = 0;
          Task.Done = true;
        }
      }
      // Compared before Attempts is raised: starting from 0 with a limit of 3, three failures each
      // plan a retry and the fourth ends the task.
      if (rec.Attempts >= (recorder != nullptr ? recorder->MaxRetriesOnError : AttemptsWithoutRecorder)) Task.Done = true;
      if (!Task.Done) {
        retry = true;
        rec.LastAttempt = now;
        ++rec.Attempts;
        // This delay stands unless an initialised recorder supplies its own below. Both add the
        // time still missing to an uptime mark, so a retry soon after a boot waits longer.
        rec.NextAttempt = now + FallbackRetrySeconds / SecondsPerDay + TimeUntilUptime(FallbackRetryAfterBoot);
        if (recorder != nullptr && recorder->Initialized) {
          rec.NextAttempt = now + recorder->TimeRetryOnError / SecondsPerDay + TimeUntilUptime(recorder->TimeRetryAfterBoot);
        }
        if (std::find(lists_.RetryTasks.begin(), lists_.RetryTasks.end(), &Task) == lists_.RetryTasks.end())
          lists_.RetryTasks.push_back(&Task);
      }
    }
  }
  // A failed task without a recording is logged here too, but it is then completed, since only
  // recordings are retried.
  if (!Task.Done && Callbacks.LogTaskError) Callbacks.LogTaskError(0, Task.Result, GetErrorCodeText(Task.Result));
  if (retry) {
    currentTask_ = nullptr;
  } else {
    CompleteTask(Task);
  }
}

void TRecTaskManager::CompleteTask(TRecTask& Task) {
  {
    TCriticalSectionGuard guard(lists_.TaskLock);
    auto& queue = lists_.TaskQueue;
    // Looked up by address, because the queue may have changed while the task ran without the
    // lock.
    const auto found = std::find_if(queue.begin(), queue.end(), [&](const auto& each) { return each.get() == &Task; });
    if (found != queue.end()) {
      std::erase(lists_.RetryTasks, &Task);
      // Ownership passes on here, so Task must not be used once the lock is released.
      lists_.FinishedTasks.push_back(std::move(*found));
      queue.erase(found);
    }
  }
  finishedPending_ = true;
  currentTask_ = nullptr;
}

}  // namespace qv
