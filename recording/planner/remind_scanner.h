#pragma once
// TRemindScanner (GlobalRemindScanner): the reminder planner as the rest of the program sees
// it. It owns the planner's thread (scanner_thread.h), its data base, a client of the day-file
// cache marked as the planner's view, and the thread's copy of the channel set-up. Every
// operation runs on the main thread.
//
// Pausing is a cooperative hold: Pause asks the thread to stop at the top of its loop, waits
// up to 3 s for it to say so, then holds it there; Resume lets it go on after 5 s.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/base/int_list.h"
#include "foundation/listings/tvd.h"
#include "platform/core/messages.h"

namespace qv {

class TChSetup;
class TGenres;
class TRemarks;
class TRem;
class TScannerThread;
class TVDSocket;

class TRemindScanner {
public:
  static constexpr TDateTime NoReminder = 4294967295.0;

  // Socket: the day-file cache the data base is a client of; none leaves it to the caller
  // (tests) to answer the data base's requests.
  explicit TRemindScanner(TVDSocket* Socket);
  ~TRemindScanner();
  TRemindScanner(const TRemindScanner&) = delete;
  TRemindScanner& operator=(const TRemindScanner&) = delete;

  TVD Data;

  void SetRemarks(TRemarks* Remarks);
  // Copies the set-up for the thread and asks for a rescan; nothing for none.
  void SetChannelSetup(TChSetup* Setup);
  // The genre table, asked for its default selection when reminders change.
  void SetGenres(TGenres* Genres) { genres_ = Genres; }
  void Start();
  bool Started() const { return started_; }
  void Pause();
  void Resume();
  void RequestRescan();
  // The store's change event (external changes only).
  void RemarksChanged(std::uint16_t ChangeSet);
  // The cache found changed day files in the data base's range.
  void DataSourceChanged(const TIntList& ChangedDays);
  // The earliest pending alert; NoReminder when none is planned.
  TDateTime GetNextReminderTime() const;
  // The reminders handed to the bar; they stay valid until ClearDueList.
  std::vector<const TRem*> GetDueList() const;
  void ClearDueList();
  void SetNotifyWindow(HWND Handle);
  void SetDeleteOldReminders(bool On);
  void SetRemindLeadTime(TDateTime Span);
  void SetRecordMargins(std::int32_t LeadInMinutes, std::int32_t RunOutMinutes);
  void SetRemindAgain(bool On);
  void SetDefaultRecorderID(std::int32_t Id);
  void SetDebugMode(bool On);
  // Below 30000.0 (no real date): today.
  void SetScanStartDate(TDateTime Date);
  void AddDelay(int Milliseconds);
  // After a change of the system clock.
  void ResetDueCheckTime();
  void SetMaxDueFromScreenHeight(int Height);
  // Heartbeat: a thread held for a minute is let go again.
  void Tick();
  // Cancels the data requests and asks the thread to end, out of its idle priority.
  void PrepareShutdown();

  TScannerThread& Thread() { return *thread_; }

private:
  // Asks the thread to stop at the top of its loop and waits up to 3 s for it; false when it
  // did not answer.
  bool WaitForPauseAck();

  TVDSocket* socket_;
  TRemarks* remarks_ = nullptr;
  TGenres* genres_ = nullptr;
  std::unique_ptr<TScannerThread> thread_;
  bool started_ = false;
  bool threadRunning_ = false;
};

// The share of reminders one due check hands over for a screen of that height.
int MaxDueForScreenHeight(int Height);

}  // namespace qv
