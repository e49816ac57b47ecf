// The loop of TScannerThread: idle wait, pause handshake, the cleanup and due check, and the
// day walk that asks the data base for a day and plans it once the data is there.
#include "recording/planner/scanner_thread.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "foundation/listings/tvd_socket.h"
#include "foundation/settings/user.h"
#include "foundation/support/log.h"
#include "platform/core/clock.h"
#include "platform/core/large_pages.h"
#include "recording/marks/fav.h"
#include "recording/marks/mark_locks.h"
#include "recording/marks/remarks.h"

namespace qv {
namespace {

constexpr int IdleSliceMs = 20;
constexpr int PauseSleepMs = 30;
constexpr int IdleStateSleepMs = 30;
constexpr int DataWaitSleepMs = 10;
constexpr int MaxIdleCountdownMs = 99999;
constexpr TDateTime Hour = 1.0 / 24;
constexpr TDateTime CleanupInterval = 3 * Hour;
constexpr TDateTime DueCheckInterval = 10.0 / 86400;
constexpr double MsPerDay = 86400000.0;
// The longest idle wait: what changes unannounced (the clock set, the store reloaded) is found
// as soon as a due check would find it.
constexpr double MaxIdleWaitMs = DueCheckInterval * MsPerDay;

void Sleep(int Milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds)); }

// The lowest priority of the normal class while planning (the idle class would leave a lock
// the thread holds to wait for a quiet processor), back to normal for the shutdown where the
// system allows it.
void SetIdlePriority(bool Idle) {
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), Idle ? 19 : 0);
}

TDateTime Today() { return std::floor(UserClockNow()); }

}  // namespace

bool InTimeWindow(const TFav& Fav, TDateTime Start) {
  if (Fav.UseTimeWindow == 0) return true;
  // Whole milliseconds of the day, so that 22:00 of a date equals the window's 22:00.
  const auto msOfDay = [](TDateTime Time) { return std::llround((Time - std::floor(Time)) * 86400000.0); };
  const auto t = msOfDay(Start);
  const auto from = std::llround(Fav.WindowFrom * 86400000.0);
  const auto to = std::llround(Fav.WindowTo * 86400000.0);
  if (from < to) return from <= t && t <= to;
  return t >= from || t <= to;
}

TScannerThread::TScannerThread(TVD& Data) : ScanStartDate(Today()), LastResumeTick(GetTickCount()), data_(Data) {}

TScannerThread::~TScannerThread() {
  Terminate();
  Resume();
  Wake();
  WaitFor();
}

bool TScannerThread::YieldRequested() {
  const TRemarks* remarks = Remarks;
  const bool yield = PauseRequest || (remarks != nullptr && remarks->ExternalOp());
  if (yield) {
    PassComplete = false;
    ++yields_;
  }
  return yield || Terminated();
}

void TScannerThread::IdleWait(int Milliseconds) {
  wake_.WaitFor(Milliseconds);
  LastResumeTick = GetTickCount();
}

bool TScannerThread::RemindersToCheck(const TRemarks& Remarks) const {
  return Remarks.Reminders.GetCount() > 0 && DueList.empty();
}

int TScannerThread::MsUntilWork() {
  TDateTime next = LastCleanup + CleanupInterval;
  const TRemarks* remarks = Remarks;
  bool dueCheck = false;
  if (remarks != nullptr) {
    const TCriticalSectionGuard guard(RemindersLock());
    dueCheck = RemindersToCheck(*remarks);
  }
  if (dueCheck) next = std::min<TDateTime>(next, std::max<TDateTime>(NextReminderTime, LastDueCheck + DueCheckInterval));
  const double ms = std::ceil((next - UserClockNow()) * MsPerDay);
  return static_cast<int>(std::clamp(ms, 1.0, MaxIdleWaitMs));
}

void TScannerThread::Execute() {
  SetIdlePriority(true);
  State = stAdvanceDay;
  bool hurrying = false;
  while (!Terminated()) {
    CheckHold();
    if (Hurry && !hurrying) {
      hurrying = true;
      SetIdlePriority(false);
    }
    while (IdleCountdown > 0 && !Terminated()) {
      Sleep(IdleSliceMs);
      IdleCountdown -= IdleSliceMs;
    }
    if (Terminated()) break;
    TRemarks* remarks = Remarks;
    if (remarks == nullptr) {
      IdleWait(static_cast<int>(MaxIdleWaitMs));
      continue;
    }
    if (PauseRequest || remarks->ExternalOp()) {
      PauseAck = true;
      IdleWait(PauseSleepMs);
      continue;
    }
    const std::uint64_t yields = yields_;
    Turn();
    if (State == stIdle && !Terminated()) {
      // A pass that gave way is tried again soon; otherwise nothing is due before the next
      // cleanup or due check, or before the main thread changes what the planner works on.
      IdleWait(yields_ != yields ? IdleStateSleepMs : MsUntilWork());
      IdleCountdown = std::min(std::max(IdleCountdown - IdleSliceMs, 0), MaxIdleCountdownMs);
    } else if (State == stWaitForData) {
      Sleep(DataWaitSleepMs);
    }
  }
}

void TScannerThread::Turn() {
  Now = UserClockNow();
  PauseAck = false;
  if (Remarks == nullptr) return;
  if (UserClockNow() - CleanupInterval > LastCleanup) {
    if (CleanupPass()) LastCleanup = UserClockNow();
  }
  if (Now > NextReminderTime && UserClockNow() - DueCheckInterval > LastDueCheck) DueCheck();
  switch (State) {
    case stIdle:
      ScanDate = 0;
      if (RescanRequested) State = stAdvanceDay;
      break;
    case stAdvanceDay:
      AdvanceDay();
      // A pass that ended keeps nothing of the days it read, nor the heap's memory they took;
      // the heap is walked only after a pass that read some, as it holds the allocator meanwhile.
      if (State == stIdle && tookDayData_) {
        tookDayData_ = false;
        dayData_.Clear();
        ReturnFreeHeap();
      }
      break;
    case stWaitForData:
      WaitForData();
      break;
    case stPlan:
      PlanScanDate();
      if (PassComplete) {
        State = stAdvanceDay;
        if (RescanRequested) ScanDate = 0;
        RescanRequested = false;
      }
      break;
  }
}

void TScannerThread::AdvanceDay() {
  if (ScanDate == 0 || RescanRequested) {
    FirstDayPending = true;
    ScanDate = ScanStartDate;
    RescanRequested = false;
    NextReminderId = 0;
  } else if (FirstDayPending) {
    FirstDayPending = false;
    ScanDate = data_.GetFirstDataDay() - 1;
  } else {
    ScanDate += 1;
  }
  // Asked before the cache's lock is taken: the store's locks are never taken under it.
  const bool needed = DayNeeded();
  TCriticalSectionGuard guard(CacheLock());
  if (ScanDate > data_.GetLastDataDay() + 1) {
    State = stIdle;
    data_.Clear();
    return;
  }
  // A day no pass has work on is passed over unasked, so that the cache reads none of its
  // files for the planner; the previous day's are let go.
  if (!needed) {
    data_.Clear();
    return;
  }
  State = stWaitForData;
  const std::lock_guard channels(ChannelsLock);
  data_.RequestData(&Channels.GetGroupedChannels(), ScanDate, ScanDate + 1);
}

void TScannerThread::WaitForData() {
  TCriticalSectionGuard guard(CacheLock());
  if (RescanRequested) {
    data_.Clear();
    State = stAdvanceDay;
  } else if (!data_.InUpdate) {
    State = stPlan;
  }
}

void TScannerThread::FlushLogLines() {
  if (DebugMode && !LogLines.empty()) WriteLogLines(LogLines);
  LogLines.clear();
}

}  // namespace qv
