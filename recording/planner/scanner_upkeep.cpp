// The cleanup of old marks and the due check that hands reminders to the reminder bar.
#include <algorithm>
#include <cmath>

#include "foundation/settings/user.h"
#include "platform/core/program_messages.h"
#include "recording/marks/fav.h"
#include "recording/marks/mark_locks.h"
#include "recording/marks/rec.h"
#include "recording/marks/remarks.h"
#include "recording/planner/scanner_thread.h"

namespace qv {
namespace {

constexpr TDateTime MatchedCastsKeepDays = 36;
constexpr TDateTime OldReminderDays = 3;
// TDateTime counts in days, so a minute is 1/1440 of one.
constexpr TDateTime Minute = 1.0 / 1440;
constexpr TDateTime DueWindow = 3 * Minute;

// The time a reminder alerts next; NoReminder when it will not.
TDateTime AlertTime(const TRem& Rem) {
  // The alert at the start counts only once the first one is given, and only with RemindAgain set.
  if (Rem.FirstAlertGiven == 0) return Rem.DueTime;
  if (Rem.StartAlertGiven == 0 && Rem.RemindAgain != 0) return Rem.Cast->Start;
  return TScannerThread::NoReminder;
}

void SortByAlertTime(std::vector<TRem*>& List) {
  std::stable_sort(List.begin(), List.end(), [](const TRem* a, const TRem* b) { return AlertTime(*a) < AlertTime(*b); });
}

}  // namespace

// Compares ids, not pointers, because DueList holds copies of the store's reminders.
bool TScannerThread::InDueList(const TRem& Rem) const {
  return std::any_of(DueList.begin(), DueList.end(), [&Rem](const auto& due) { return due->Id == Rem.Id; });
}

// Removes outdated marks in three steps, each under its own locks, which are free again in
// between. Returns false when yields_ moved during the pass, so the caller can tell that it gave
// way.
bool TScannerThread::CleanupPass() {
  TRemarks* remarks = Remarks;
  if (remarks == nullptr) return true;
  const std::uint64_t yields = yields_;
  {
    const TMarkLocks locks(mlFavorites);
    // The day part of a broadcast's id is its upper 32 bits.
    const std::int64_t oldest = static_cast<std::int64_t>(std::floor(UserClockNow()) - MatchedCastsKeepDays);
    // On day 45000 the limit is 44964: an id of day 44963 goes, one of day 44964 stays.
    for (int f = 0; f < remarks->Favorites.GetCount() && !YieldRequested(); ++f) {
      TInt64ObjList& matched = remarks->Favorites.GetItem(f)->MatchedCasts;
      // Runs backwards, so a deletion shifts only entries already looked at.
      for (int i = matched.GetCount() - 1; i >= 0; --i) {
        if ((matched.GetKey(i) >> 32) < oldest) matched.Delete(i);
      }
    }
  }
  {
    const TMarkLocks locks(mlReminders | mlFavorites);
    for (int i = remarks->Reminders.GetCount() - 1; i >= 0 && !YieldRequested(); --i) {
      TRem* rem = remarks->Reminders.GetItem(i);
      // DueCheck sets the alert flags before it hands a reminder over, so one still on show may
      // already count as done. It stays until the due list is cleared.
      if (InDueList(*rem)) continue;
      if (rem->Cast->Start < Now - OldReminderDays || rem->IsDone()) remarks->DeleteReminderLocal(rem);
    }
  }
  {
    const TMarkLocks locks(mlRecordings | mlFavorites);
    for (int i = remarks->Recordings.GetCount() - 1; i >= 0 && !YieldRequested(); --i) {
      TRec* rec = remarks->Recordings.GetItem(i);
      if (rec->Stop < Now - rec->KeepDays) remarks->DeleteRecordLocal(*rec, -1, false);
    }
  }
  return yields_ == yields;
}

void TScannerThread::DueCheck() {
  TRemarks* remarks = Remarks;
  if (remarks == nullptr) return;
  bool changed = false;
  bool handedOver = false;
  {
    const TCriticalSectionGuard guard(RemindersLock());
    if (!RemindersToCheck(*remarks) || YieldRequested()) return;
    // Broadcasts over for more than a minute lose their open alerts, so none is handed over late.
    // The reminders stay in the store for CleanupPass to remove.
    if (DeleteOldReminders) {
      for (int i = 0; i < remarks->Reminders.GetCount(); ++i) {
        TRem& rem = *remarks->Reminders.GetItem(i);
        if (rem.Cast->GetEndTime() < Now - Minute && !rem.IsDone()) {
          rem.FirstAlertGiven = rem.StartAlertGiven = 1;
          changed = true;
        }
      }
    }
    std::vector<TRem*> sorted;
    for (int i = 0; i < remarks->Reminders.GetCount(); ++i) sorted.push_back(remarks->Reminders.GetItem(i));
    SortByAlertTime(sorted);
    const auto due = [this](TRem& Rem) {
      auto copy = std::make_unique<TRem>();
      copy->Assign(Rem);
      DueList.push_back(std::move(copy));
    };
    // A setting of zero or less still lets one reminder through.
    const std::size_t maxDue = static_cast<std::size_t>(std::max(MaxDuePerCheck.load(), 1));
    for (TRem* rem : sorted) {
      // Entries left from an earlier check count towards the limit. Reminders passed over here
      // keep their flags, so a later check can still hand them over.
      if (!remarks->AlarmEnabled() || DueList.size() >= maxDue) break;
      const bool startsSoon = rem->Cast->Start < Now + DueWindow;
      if (rem->FirstAlertGiven == 0 && rem->DueTime < Now + DueWindow) {
        rem->FirstAlertGiven = 1;
        // One alert serves for both when the start is near too: due at 19:55, starting at 20:00
        // and checked at 19:58, it is handed over once.
        if (startsSoon || rem->RemindAgain == 0) rem->StartAlertGiven = 1;
        due(*rem);
        changed = true;
      } else if (rem->StartAlertGiven == 0 && startsSoon) {
        rem->StartAlertGiven = 1;
        due(*rem);
        changed = true;
      }
    }
    // The flags set above changed the alert times, so the front is the next reminder only after
    // sorting again.
    SortByAlertTime(sorted);
    TDateTime next = NoReminder;
    std::int32_t nextId = 0;
    if (!sorted.empty()) {
      const TRem& first = *sorted.front();
      if (first.FirstAlertGiven == 0) next = first.DueTime;
      if (first.StartAlertGiven == 0 && first.Cast->Start < next) next = first.Cast->Start;
      nextId = first.Id;
    }
    NextReminderTime = next;
    NextReminderId = nextId;
    handedOver = !DueList.empty();
  }
  // Posted after the lock is released; the window handles it later from its own queue.
  if (handedOver) PostMessage(NotifyWindow, WM_QV_REMINDERSDUE, 0, 0);
  if (changed) remarks->MarkChangedLocal(TRemarks::cbReminderChanged, 0);
  LastDueCheck = UserClockNow();
}

}  // namespace qv
