/*
 * Steers the background thread that scans listings for favourites and watches reminders; the work
 * itself is done in that thread. Callers change its fields and wake it. Data it may be reading is
 * changed after a pause handshake: PauseRequest is set, PauseAck awaited, the change made and the
 * request cleared. Start has to be called before anything runs, and PrepareShutdown tells the
 * thread to end before the destructor removes it.
 */
#include "recording/planner/remind_scanner.h"

#include <chrono>
#include <thread>

#include "foundation/listings/ch_setup.h"
#include "foundation/listings/genres.h"
#include "foundation/listings/tvd_socket.h"
#include "foundation/settings/user.h"
#include "platform/core/clock.h"
#include "recording/marks/fav.h"
#include "recording/marks/mark_locks.h"
#include "recording/marks/remarks.h"
#include "recording/planner/scanner_thread.h"

namespace qv {
namespace {

constexpr int PlannerViewKind = 2;
constexpr int PauseWaitStepMs = 10;
// 300 steps of 10 ms make a wait of about three seconds at most.
constexpr int PauseWaitSteps = 300;
constexpr int ResumeDelayMs = 5000;
constexpr std::uint32_t HeldResumeMs = 60000;
constexpr TDateTime EarliestRealDate = 30000.0;
// Three seconds short of three hours. Subtracted from now, it dates the last cleanup 2:59:57 back.
constexpr TDateTime CleanupSoonOffset = 3.0 / 24 - 3.0 / 86400;

// Bits are positions, not masks: 5 tests the value 0x20.
bool AnyBit(std::uint16_t Set, std::initializer_list<int> Bits) {
  for (int bit : Bits)
    if (Set & (1u << bit)) return true;
  return false;
}

}  // namespace

// The limits belong to different steps: 600 gives 1, 601 to 768 give 2, 769 to 864 give 3, and
// anything higher gives 5.
int MaxDueForScreenHeight(int Height) {
  if (Height < 601) return 1;
  if (Height <= 768) return 2;
  if (Height <= 864) return 3;
  return 5;
}

TRemindScanner::TRemindScanner(TVDSocket* Socket) : socket_(Socket) {
  Data.ViewKind = PlannerViewKind;
  // Every renewed day counts, not only those of the last request: a day planned long ago
  // must be planned again.
  Data.WatchAllDays = true;
  Data.OnSourceChanged = [this](TVD*) {
    if (socket_) DataSourceChanged(socket_->ChangedDays());
  };
  if (socket_) socket_->RegisterClient(&Data);
  // The thread works on Data, so it is made after Data has been set up. It doesn't run before
  // Start.
  thread_ = std::make_unique<TScannerThread>(Data);
}

TRemindScanner::~TRemindScanner() {
  // The thread goes first because it uses Data, which stays registered until then.
  thread_.reset();
  if (socket_) socket_->UnregisterClient(&Data);
}

// Returns at once when the thread isn't running or is suspended. Otherwise it waits for the
// acknowledgement and gives false if none comes in time. PauseRequest stays set, and clearing it
// is up to the caller.
bool TRemindScanner::WaitForPauseAck() {
  thread_->PauseRequest = true;
  thread_->Wake();
  if (!threadRunning_ || thread_->Suspended()) return true;
  for (int i = 0; i < PauseWaitSteps && !thread_->PauseAck; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(PauseWaitStepMs));
  return thread_->PauseAck;
}

void TRemindScanner::SetRemarks(TRemarks* Remarks) {
  WaitForPauseAck();
  remarks_ = Remarks;
  thread_->Remarks = Remarks;
  thread_->PauseRequest = false;
  thread_->Wake();
}

// A null setup is ignored. The rescan is requested before the pause ends, so the thread finds the
// new channels and the request together.
void TRemindScanner::SetChannelSetup(TChSetup* Setup) {
  if (Setup == nullptr) return;
  WaitForPauseAck();
  {
    const std::lock_guard guard(thread_->ChannelsLock);
    thread_->Channels.Assign(*Setup);
  }
  thread_->RescanRequested = true;
  thread_->PauseRequest = false;
  thread_->Wake();
}

// The thread is started once; later calls only resume it. started_ also allows Tick to act.
void TRemindScanner::Start() {
  started_ = true;
  if (!threadRunning_) {
    threadRunning_ = true;
    thread_->Start();
  }
  thread_->Resume();
}

// Waits for the acknowledgement before suspending, so the thread is stopped at a point it chose.
// PauseRequest stays set until Resume clears it.
void TRemindScanner::Pause() {
  WaitForPauseAck();
  thread_->Suspend();
}

void TRemindScanner::Resume() {
  // Added to what is left of the countdown, so repeated calls add up.
  thread_->IdleCountdown += ResumeDelayMs;
  thread_->Resume();
  thread_->PauseRequest = false;
  thread_->Wake();
}

void TRemindScanner::RequestRescan() {
  thread_->RescanRequested = true;
  thread_->Wake();
}

// ChangeSet has one bit per kind of change, and bit 0 stands in every list, so it triggers
// everything. An added reminder alone clears the next reminder time, moves the cleanup and resets
// the genre selection but asks for no rescan. A deleted one asks for the rescan but leaves the
// cleanup alone.
void TRemindScanner::RemarksChanged(std::uint16_t ChangeSet) {
  const int added = TRemarks::cbReminderAdded, deleted = TRemarks::cbReminderDeleted,
            changed = TRemarks::cbReminderChanged;
  if (AnyBit(ChangeSet, {0, TRemarks::cbFavoriteAdded, deleted, TRemarks::cbRecordingRemoved, changed,
                         TRemarks::cbFavoriteChanged}))
    thread_->RescanRequested = true;
  if (AnyBit(ChangeSet, {0, added, deleted, changed})) thread_->NextReminderTime = 0;
  if (AnyBit(ChangeSet, {0, added, changed})) thread_->LastCleanup = UserClockNow() - CleanupSoonOffset;
  if (AnyBit(ChangeSet, {0, added, deleted, changed}) && genres_) genres_->ResetSelection();
  thread_->Wake();
}

// Removes the changed days from the scanned days of each favourite, so the rescan takes them up
// again. Without favourites or changed days the pause is skipped, but the rescan is still
// requested.
void TRemindScanner::DataSourceChanged(const TIntList& ChangedDays) {
  if (remarks_ && ChangedDays.GetCount() > 0 && remarks_->Favorites.GetCount() > 0) {
    // Raised before the requests are cancelled, so the thread already finds the pause wanted when
    // they end.
    thread_->PauseRequest = true;
    Data.CancelRequests();
    WaitForPauseAck();
    {
      const TCriticalSectionGuard guard(FavoritesLock());
      for (int f = 0; f < remarks_->Favorites.GetCount(); ++f) {
        TFav& fav = *remarks_->Favorites.GetItem(f);
        for (int d = 0; d < ChangedDays.GetCount(); ++d) fav.RemoveScannedDay(ChangedDays.Get(d));
      }
    }
    thread_->PauseRequest = false;
  }
  thread_->RescanRequested = true;
  thread_->Wake();
}

TDateTime TRemindScanner::GetNextReminderTime() const { return thread_->NextReminderTime; }

// The pointers still belong to the thread's DueList, so they must not be used after ClearDueList.
// The lock covers only the copying.
std::vector<const TRem*> TRemindScanner::GetDueList() const {
  const TCriticalSectionGuard guard(RemindersLock());
  std::vector<const TRem*> list;
  for (const auto& rem : thread_->DueList) list.push_back(rem.get());
  return list;
}

void TRemindScanner::ClearDueList() {
  {
    const TCriticalSectionGuard guard(RemindersLock());
    // The lock ends with this block, so the thread is woken when it can take it at once.
    thread_->DueList.clear();
  }
  thread_->LastCleanup = 0;
  thread_->Wake();
}

// The plain options from here on are stored without a wake or a pause; they take effect when the
// thread next reads them.
void TRemindScanner::SetNotifyWindow(HWND Handle) { thread_->NotifyWindow = Handle; }
void TRemindScanner::SetDeleteOldReminders(bool On) { thread_->DeleteOldReminders = On; }
void TRemindScanner::SetRemindLeadTime(TDateTime Span) { thread_->LeadTime = Span; }
void TRemindScanner::SetRecordMargins(std::int32_t LeadInMinutes, std::int32_t RunOutMinutes) {
  thread_->LeadInMinutes = LeadInMinutes;
  thread_->RunOutMinutes = RunOutMinutes;
}
void TRemindScanner::SetRemindAgain(bool On) { thread_->RemindAgain = On; }
void TRemindScanner::SetDefaultRecorderID(std::int32_t Id) { thread_->DefaultRecorderId = Id; }
void TRemindScanner::SetDebugMode(bool On) { thread_->DebugMode = On; }

void TRemindScanner::SetScanStartDate(TDateTime Date) {
  // A date below 30000, such as an unset 0, is replaced by the start of today.
  thread_->ScanStartDate = Date < EarliestRealDate ? std::floor(UserClockNow()) : Date;
}

void TRemindScanner::AddDelay(int Milliseconds) {
  thread_->IdleCountdown += Milliseconds;
  thread_->Wake();
}
void TRemindScanner::ResetDueCheckTime() {
  thread_->LastDueCheck = 0;
  thread_->Wake();
}
void TRemindScanner::SetMaxDueFromScreenHeight(int Height) { thread_->MaxDuePerCheck = MaxDueForScreenHeight(Height); }

// Meant to be called regularly. It resumes a suspended thread when at least 60 seconds have passed
// since LastResumeTick, but unlike Resume it leaves PauseRequest as it is.
void TRemindScanner::Tick() {
  if (!started_ || thread_->Terminated() || !thread_->Suspended()) return;
  const std::uint32_t now = GetTickCount();
  // The unsigned difference stays right when the tick count wraps: from 0xFFFFF000 to 0x00001000
  // it is 0x2000, or 8192 ms.
  if (now - thread_->LastResumeTick < HeldResumeMs) return;
  thread_->LastResumeTick = now;
  thread_->Resume();
}

// Hurry and Terminate are set before the thread is resumed and woken, so it finds them as soon as
// it runs. A suspended thread couldn't end without the Resume.
void TRemindScanner::PrepareShutdown() {
  Data.CancelRequests();
  thread_->Hurry = true;
  thread_->Terminate();
  thread_->Resume();
  thread_->Wake();
}

}  // namespace qv
