// The planning pass of one day and the deletion of the marks whose broadcast left that day.
#include <chrono>
#include <cmath>
#include <thread>

#include "foundation/settings/user.h"
#include "recording/marks/fav.h"
#include "recording/marks/mark_locks.h"
#include "recording/marks/rec.h"
#include "recording/marks/remarks.h"
#include "recording/planner/scanner_thread.h"

namespace qv {
namespace {

constexpr int LinkChangeDelayMs = 100;
// A recording is only dropped for a vanished broadcast this far ahead: nearer ones may already
// be with the recorder.
constexpr TDateTime StaleRecordingLeadDays = 2;

bool StartsOn(const TTVDat& Cast, TDateTime Day) { return std::floor(Cast.Start) == std::floor(Day); }

template <class TMark>
bool Lists(const std::vector<TMark*>& List, const TMark* Mark) {
  return std::find(List.begin(), List.end(), Mark) != List.end();
}

}  // namespace

void TScannerThread::PlanningPass() {
  TRemarks* remarks = Remarks;
  if (remarks == nullptr || dayData_.GetCount() == 0) return;
  for (int i = 0;; ++i) {
    if (YieldRequested()) break;
    {
      // Per favourite, all three lists in the store's order: the main thread changes none of
      // them meanwhile, and the look-ups below see a consistent store.
      const TMarkLocks locks(mlAll);
      if (i >= remarks->Favorites.GetCount()) break;
      TFav& fav = *remarks->Favorites.GetItem(i);
      if (!fav.IsDayScanned(ScanDate)) {
        PlanFavorite(*remarks, fav);
        if (!YieldRequested()) fav.AddScannedDay(ScanDate);
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  FlushLogLines();
}

void TScannerThread::PlanFavorite(TRemarks& Remarks, TFav& Fav) {
  for (const TTVDat* cast : dayData_.Records) {
    if (YieldRequested()) return;
    if (!StartsOn(*cast, ScanDate)) continue;
    const bool match = TRemarks::MatchFavorite(*cast, Fav);
    const int index = Fav.MatchedCasts.IndexOf(cast->CastId);
    if (match && index < 0) {
      Fav.MatchedCasts.Add(cast->CastId);
      Remarks.MarkChangedLocal(TRemarks::cbFavoriteLinks, LinkChangeDelayMs);
    } else if (!match && index >= 0) {
      Fav.MatchedCasts.Delete(index);
      Remarks.MarkChangedLocal(TRemarks::cbFavoriteLinks, LinkChangeDelayMs);
    }
    if (!match || cast->Start <= Now) continue;
    const bool inWindow = InTimeWindow(Fav, cast->Start);
    if (Fav.Remind != 0) {
      PlanReminder(Remarks, Fav, *cast, inWindow);
    } else {
      Remarks.DeleteRemindersOfFavoriteLocal(&Fav);
    }
    if (Fav.Record != 0 && DefaultRecorderId > -1) PlanRecording(Remarks, Fav, *cast, inWindow);
  }
}

void TScannerThread::PlanReminder(TRemarks& Remarks, TFav& Fav, const TTVDat& Cast, bool InWindow) {
  if (TRem* rem = Remarks.FindReminderOfCastLocal(Cast)) {
    if (!InWindow) {
      Remarks.DeleteRemindersOfFavoriteLocal(&Fav);
    } else if (!Lists(Fav.Reminders, rem)) {
      Fav.Reminders.push_back(rem);
      Remarks.MarkChangedLocal(TRemarks::cbFavoriteLinks, 0);
    }
    return;
  }
  if (!InWindow) return;
  auto rem = std::make_unique<TRem>();
  rem->Cast->Assign(&Cast);
  rem->DueTime = Cast.Start - LeadTime;
  rem->FirstAlertGiven = (Now > rem->DueTime || Now > Cast.Start) ? 1 : 0;
  rem->RemindAgain = RemindAgain ? 1 : 0;
  rem->StartAlertGiven = (rem->RemindAgain == 0 && rem->FirstAlertGiven == 0) ? 1 : 0;
  rem->Flag4 = 1;
  if (Remarks.AddReminderLocal(&Fav, rem.get())) {
    rem.release();
    // A reminder due before the next one the last check found is checked for at once.
    NextReminderTime = 0;
    LogLines.push_back("remind planed, cast: " + Cast.Title);
  }
}

void TScannerThread::PlanRecording(TRemarks& Remarks, TFav& Fav, const TTVDat& Cast, bool InWindow) {
  if (TRec* rec = Remarks.FindRecordOfCastOnLocal(Cast, DefaultRecorderId)) {
    if (!InWindow) {
      Remarks.DeleteRecordingsOfFavoriteLocal(&Fav, -1);
    } else if (!Lists(Fav.Recordings, rec)) {
      Fav.Recordings.push_back(rec);
      Fav.LastPlanned = UserClockNow();
      Remarks.MarkChangedLocal(TRemarks::cbFavoriteLinks, 0);
    }
    return;
  }
  if (!InWindow) return;
  Fav.LastPlanned = UserClockNow();
  TRec rec;
  rec.Cast->Assign(&Cast);
  rec.Name = Cast.Title;
  rec.Start = Cast.Start + LeadInMinutes / 1440.0;
  rec.Stop = Cast.GetEndTime() + RunOutMinutes / 1440.0;
  rec.RecorderId = DefaultRecorderId;
  if (rec.Start > rec.Stop) rec.Start = Cast.Start;
  if (rec.Start > rec.Stop) rec.Stop = Cast.GetEndTime();
  Remarks.AddRecordLocal(rec, -1, true, Fav.Id);
}

void TScannerThread::DeleteStaleReminders() {
  TRemarks* remarks = Remarks;
  if (remarks == nullptr) return;
  {
    const TMarkLocks locks(mlReminders | mlFavorites);
    for (int i = remarks->Reminders.GetCount() - 1; i >= 0; --i) {
      TRem* rem = remarks->Reminders.GetItem(i);
      const TTVDat& cast = *rem->Cast;
      // Only a day the data holds for the channel proves the broadcast gone: a day file not
      // yet fetched must not cost the user a reminder.
      if (!StartsOn(cast, ScanDate) || dayData_.FindByStart(cast.ChannelId, cast.Start) ||
          !dayData_.HasDayData(cast.ChannelId, ScanDate))
        continue;
      LogLines.push_back("deleted remind of not existing cast: " + cast.Title);
      remarks->DeleteReminderLocal(rem);
    }
  }
  FlushLogLines();
}

void TScannerThread::DeleteStaleRecordings() {
  TRemarks* remarks = Remarks;
  if (remarks == nullptr) return;
  {
    const TMarkLocks locks(mlRecordings | mlFavorites);
    const TDateTime now = UserClockNow();
    for (int i = remarks->Recordings.GetCount() - 1; i >= 0; --i) {
      TRec* rec = remarks->Recordings.GetItem(i);
      const TTVDat& cast = *rec->Cast;
      if (!StartsOn(cast, ScanDate) || rec->FromRecorderItem != 0 || !(cast.Start > now + StaleRecordingLeadDays))
        continue;
      if (dayData_.FindByStart(cast.ChannelId, cast.Start) || !dayData_.HasDayData(cast.ChannelId, ScanDate)) continue;
      LogLines.push_back("cast not existing, deleted record: " + cast.Title);
      remarks->DeleteRecordLocal(*rec, 0, true);
    }
  }
  FlushLogLines();
}

}  // namespace qv
