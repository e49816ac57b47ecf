#pragma once
// TScannerThread: the reminder planner's worker. It walks the programme data day by day and
// plans a reminder and, when wanted, a recording for every future broadcast a favourite
// matches; it deletes the marks whose broadcast vanished, cleans old marks up and hands due
// reminders to the reminder bar (WM_QV_REMINDERSDUE to NotifyWindow).
//
// Threads: the fields below marked "shared" are set by the main thread (TRemindScanner) and
// read here, so they are atomics; the main thread wakes an idle planner after it changes them.
// While idle the thread waits for that or for the next cleanup or due check. The store's lists
// are read and changed only under their locks, taken per favourite in the store's order, never
// while a pause is waited for; the thread pauses only at the top of its loop, holding no lock.
// The programme data it reads is a copy of the scanned day's broadcasts taken under the cache's
// lock, since the cache fills its data base from the main thread.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/listings/ch_setup.h"
#include "foundation/listings/tvd.h"
#include "platform/core/messages.h"
#include "platform/core/threads.h"
#include "recording/marks/rem.h"

namespace qv {

class TFav;
class TRemarks;

// Whether a broadcast starting at Start lies in the favourite's time window; the ends belong
// to it, and a window whose start is not before its end runs over midnight.
bool InTimeWindow(const TFav& Fav, TDateTime Start);

class TScannerThread : public TThread {
public:
  static constexpr TDateTime NoReminder = 4294967295.0;
  enum TState : std::uint8_t { stIdle = 0, stAdvanceDay = 1, stWaitForData = 2, stPlan = 3 };

  // Data: the planner's data base, a client of the day-file cache (or filled by a test).
  explicit TScannerThread(TVD& Data);
  ~TScannerThread() override;

  // Shared settings.
  std::atomic<TRemarks*> Remarks = nullptr;
  std::atomic<TDateTime> LeadTime = 0;
  std::atomic<bool> RemindAgain = false;
  std::atomic<bool> DeleteOldReminders = true;
  std::atomic<std::int32_t> LeadInMinutes = 0;
  std::atomic<std::int32_t> RunOutMinutes = 0;
  std::atomic<std::int32_t> DefaultRecorderId = 0;
  std::atomic<HWND> NotifyWindow = 0;
  std::atomic<int> MaxDuePerCheck = 2;
  std::atomic<bool> DebugMode = false;
  std::atomic<TDateTime> ScanStartDate;

  // Shared state.
  std::atomic<TDateTime> NextReminderTime = 0;
  std::atomic<std::int32_t> NextReminderId = 0;  // the store's key of NextReminder; 0 = none
  std::atomic<int> IdleCountdown = 0;
  std::atomic<bool> RescanRequested = false;
  std::atomic<TDateTime> LastCleanup = 0;
  std::atomic<TDateTime> LastDueCheck = 0;
  std::atomic<bool> PauseRequest = false;
  std::atomic<bool> PauseAck = false;
  std::atomic<std::uint32_t> LastResumeTick;
  // Set for the shutdown: the thread leaves its idle priority.
  std::atomic<bool> Hurry = false;

  // The thread's own state.
  TDateTime Now = 0;
  TState State = stAdvanceDay;
  TDateTime ScanDate = 0;
  bool FirstDayPending = false;
  bool PassComplete = false;
  std::vector<std::string> LogLines;

  // The copy of the channel set-up whose grouped channels are scanned; under ChannelsLock.
  std::mutex ChannelsLock;
  TChSetup Channels;

  // Copies of the reminders handed over and not yet shown; under RemindersLock.
  std::vector<std::unique_ptr<TRem>> DueList;

  // One turn of the loop body (steps 3 to 9), as Execute runs it after the idle wait and the
  // pause check; the tests drive the planner through it and the passes below.
  void Turn();
  // State 3: the day's planning pass and stale deletions on a copy of the data base, taken
  // anew unless the day's last pass gave way.
  void PlanScanDate();
  // The passes.
  void PlanningPass();
  void DeleteStaleReminders();
  void DeleteStaleRecordings();
  // True when it ran to its end without giving way.
  bool CleanupPass();
  void DueCheck();
  // A pause request or a public operation of the store: the running pass gives way.
  bool YieldRequested();
  // Ends the idle wait: the main thread changed what the planner works on, or wants it to end.
  void Wake() { wake_.SetEvent(); }
  // The copy of the day's data the passes read.
  const TVD& DayData() const { return dayData_; }
  // Copies the data base's broadcasts that start on the scanned day into DayData, under the
  // cache's lock: all the passes read. None while no favourite has the day to scan and no mark
  // starts on it, since the passes then have nothing to do.
  void TakeDayData();

protected:
  void Execute() override;

private:
  // Whether a pass has anything to do on the scanned day (under the store's locks).
  bool DayNeeded();
  void AdvanceDay();
  void WaitForData();
  // Plans the favourite's matches of the day (its search copied and matched meanwhile);
  // DayCastIds, sorted, are the ids of every broadcast of the day.
  void PlanFavorite(TRemarks& Remarks, TFav& Fav, const std::vector<const TTVDat*>& Matches,
                    const std::vector<std::int64_t>& DayCastIds);
  void PlanReminder(TRemarks& Remarks, TFav& Fav, const TTVDat& Cast, bool InWindow);
  void PlanRecording(TRemarks& Remarks, TFav& Fav, const TTVDat& Cast, bool InWindow);
  void FlushLogLines();
  bool InDueList(const TRem& Rem) const;
  // Waits for Wake or the time, at most.
  void IdleWait(int Milliseconds);
  // Under the reminders' lock: there are reminders and none handed over waits for the bar.
  bool RemindersToCheck(const TRemarks& Remarks) const;
  // The idle wait until the next cleanup or due check falls due.
  int MsUntilWork();

  // Counts the yields, so that a pass can tell whether it gave way.
  std::uint64_t yields_ = 0;
  // The scanned day whose pass gave way, 0 when none did.
  TDateTime gaveWayOn_ = 0;
  TVD& data_;
  TVD dayData_;
  // The pass copied a day since it began.
  bool tookDayData_ = false;
  TEvent wake_{false, false};
};

}  // namespace qv
