// The planning of one day: the copy of its broadcasts, the planning pass and the deletion of
// the marks whose broadcast left that day.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/listings/tvd_socket.h"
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
constexpr TDateTime Endless = std::numeric_limits<TDateTime>::infinity();

bool StartsOn(const TTVDat& Cast, TDateTime Day) { return std::floor(Cast.Start) == std::floor(Day); }

// A mark of the scanned day whose broadcast may be gone.
struct TStaleCandidate {
  std::int32_t id;
  std::int32_t channelId;
  TDateTime start;
};

// What TRemarks::MatchFavorite reads of a favourite.
void CopySearch(const TFav& Source, TFav& Search) {
  Search.SearchText = Source.SearchText;
  Search.ExactTitle = Source.ExactTitle;
  Search.SearchDescriptions = Source.SearchDescriptions;
  if (Source.Channels) {
    Search.Channels = std::make_unique<TIntObjList>();
    Search.Channels->Assign(*Source.Channels);
  }
}

bool SameChannels(const TIntObjList* A, const TIntObjList* B) {
  if (!A || !B) return A == B;
  if (A->GetCount() != B->GetCount()) return false;
  for (int i = 0; i < A->GetCount(); ++i)
    if (A->GetKey(i) != B->GetKey(i)) return false;
  return true;
}

// Whether the favourite still searches what was copied of it.
bool SameSearch(const TFav& Fav, const TFav& Search) {
  return Fav.SearchText == Search.SearchText && Fav.ExactTitle == Search.ExactTitle &&
         Fav.SearchDescriptions == Search.SearchDescriptions && SameChannels(Fav.Channels.get(), Search.Channels.get());
}

// Drops the candidates whose broadcast the day's data still holds, and those of a channel whose
// day it does not hold: only a day the data holds for the channel proves a broadcast gone, so
// that a day file not yet fetched never costs the user a mark. Day holds only broadcasts that
// start on the day; sorted by channel and start once, each candidate costs a binary search.
void KeepGoneCandidates(std::vector<TStaleCandidate>& Candidates, const TVD& Day) {
  if (Candidates.empty()) return;
  std::vector<std::pair<std::int32_t, TDateTime>> casts;
  casts.reserve(Day.Records.size());
  for (const TTVDat* cast : Day.Records) casts.emplace_back(cast->ChannelId, cast->Start);
  std::sort(casts.begin(), casts.end());
  std::erase_if(Candidates, [&casts](const TStaleCandidate& c) {
    if (std::binary_search(casts.begin(), casts.end(), std::pair(c.channelId, c.start))) return true;
    const auto channelBegin = std::lower_bound(casts.begin(), casts.end(), std::pair(c.channelId, -Endless));
    const auto channelEnd = std::lower_bound(channelBegin, casts.end(), std::pair(c.channelId, Endless));
    return channelEnd - channelBegin < TVD::DayDataMinimum;
  });
}

template <class TMark>
bool Lists(const std::vector<TMark*>& List, const TMark* Mark) {
  return std::find(List.begin(), List.end(), Mark) != List.end();
}

}  // namespace

void TScannerThread::PlanScanDate() {
  // A day whose pass gave way is planned on from the copy taken of it: a pass over many channels
  // gives way often, and copying the day afresh each time would cost more the more channels.
  if (gaveWayOn_ != ScanDate) TakeDayData();
  PassComplete = true;
  PlanningPass();
  DeleteStaleReminders();
  DeleteStaleRecordings();
  gaveWayOn_ = PassComplete ? 0 : ScanDate;
}

bool TScannerThread::DayNeeded() {
  const TRemarks* remarks = Remarks;
  if (remarks == nullptr) return false;
  const TMarkLocks locks(mlAll);
  for (int i = 0; i < remarks->Favorites.GetCount(); ++i)
    if (!remarks->Favorites.GetItem(i)->IsDayScanned(ScanDate)) return true;
  for (int i = 0; i < remarks->Reminders.GetCount(); ++i)
    if (StartsOn(*remarks->Reminders.GetItem(i)->Cast, ScanDate)) return true;
  for (int i = 0; i < remarks->Recordings.GetCount(); ++i)
    if (StartsOn(*remarks->Recordings.GetItem(i)->Cast, ScanDate)) return true;
  return false;
}

void TScannerThread::TakeDayData() {
  dayData_.Clear();
  if (!DayNeeded()) return;
  tookDayData_ = true;
  TCriticalSectionGuard guard(CacheLock());
  for (const TTVDat* dat : data_.Records) {
    if (!StartsOn(*dat, ScanDate)) continue;
    auto copy = std::make_unique<TTVDat>();
    copy->Assign(dat);
    dayData_.Add(std::move(copy));
  }
}

void TScannerThread::PlanningPass() {
  TRemarks* remarks = Remarks;
  if (remarks == nullptr || dayData_.GetCount() == 0) return;
  std::vector<const TTVDat*> dayCasts;
  std::vector<std::int64_t> dayCastIds;
  for (const TTVDat* cast : dayData_.Records) {
    if (!StartsOn(*cast, ScanDate)) continue;
    dayCasts.push_back(cast);
    dayCastIds.push_back(cast->CastId);
  }
  std::sort(dayCastIds.begin(), dayCastIds.end());
  for (int i = 0;; ++i) {
    if (YieldRequested()) break;
    // The search is matched against the day on a copy, without a lock; only the few
    // matches are planned under the locks, so that the main thread never waits long.
    TFav search;
    std::int32_t id = 0;
    {
      const TMarkLocks locks(mlFavorites);
      if (i >= remarks->Favorites.GetCount()) break;
      const TFav& fav = *remarks->Favorites.GetItem(i);
      if (fav.IsDayScanned(ScanDate)) continue;
      id = fav.Id;
      CopySearch(fav, search);
    }
    // A yield at any point leaves the favourite's day unscanned, to be planned again.
    const std::uint64_t yields = yields_;
    std::vector<const TTVDat*> matches;
    for (const TTVDat* cast : dayCasts) {
      if (YieldRequested()) break;
      if (TRemarks::MatchFavorite(*cast, search)) matches.push_back(cast);
    }
    if (yields_ != yields) break;
    {
      // All three lists, in the store's order: the look-ups below see a consistent store.
      const TMarkLocks locks(mlAll);
      TFav* fav = remarks->Favorites.Find(id, nullptr);
      if (fav == nullptr || YieldRequested()) break;
      // Edited since its search was copied: the day stays unscanned, to be planned anew.
      if (!SameSearch(*fav, search)) continue;
      PlanFavorite(*remarks, *fav, matches, dayCastIds);
      if (yields_ != yields) break;
      fav->AddScannedDay(ScanDate);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  FlushLogLines();
}

void TScannerThread::PlanFavorite(TRemarks& Remarks, TFav& Fav, const std::vector<const TTVDat*>& Matches,
                                  const std::vector<std::int64_t>& DayCastIds) {
  // The day's broadcasts the favourite no longer takes leave its matches.
  std::vector<std::int64_t> matchIds;
  matchIds.reserve(Matches.size());
  for (const TTVDat* cast : Matches) matchIds.push_back(cast->CastId);
  std::sort(matchIds.begin(), matchIds.end());
  for (int m = Fav.MatchedCasts.GetCount() - 1; m >= 0; --m) {
    const std::int64_t castId = Fav.MatchedCasts.GetKey(m);
    const bool ofTheDay = std::binary_search(DayCastIds.begin(), DayCastIds.end(), castId);
    const bool matched = std::binary_search(matchIds.begin(), matchIds.end(), castId);
    if (ofTheDay && !matched) {
      Fav.MatchedCasts.Delete(m);
      Remarks.MarkChangedLocal(TRemarks::cbFavoriteLinks, LinkChangeDelayMs);
    }
  }
  for (const TTVDat* cast : Matches) {
    if (YieldRequested()) return;
    // The favourite may have been edited since its search was copied.
    if (!TRemarks::MatchFavorite(*cast, Fav)) continue;
    if (Fav.MatchedCasts.IndexOf(cast->CastId) < 0) {
      Fav.MatchedCasts.Add(cast->CastId);
      Remarks.MarkChangedLocal(TRemarks::cbFavoriteLinks, LinkChangeDelayMs);
    }
    if (cast->Start <= Now) continue;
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

// The marks of the scanned day are gathered under the lock, judged against the day's data
// without it and deleted under it again, so that the lock is held only briefly.
void TScannerThread::DeleteStaleReminders() {
  TRemarks* remarks = Remarks;
  if (remarks == nullptr) return;
  std::vector<TStaleCandidate> candidates;
  {
    const TMarkLocks locks(mlReminders);
    for (int i = 0; i < remarks->Reminders.GetCount(); ++i) {
      const TRem& rem = *remarks->Reminders.GetItem(i);
      if (StartsOn(*rem.Cast, ScanDate)) candidates.push_back({rem.Id, rem.Cast->ChannelId, rem.Cast->Start});
    }
  }
  KeepGoneCandidates(candidates, dayData_);
  {
    const TMarkLocks locks(mlReminders | mlFavorites);
    for (const TStaleCandidate& c : candidates) {
      if (YieldRequested()) break;
      if (TRem* rem = remarks->Reminders.Find(c.id, nullptr)) {
        LogLines.push_back("deleted remind of not existing cast: " + rem->Cast->Title);
        remarks->DeleteReminderLocal(rem);
      }
    }
  }
  FlushLogLines();
}

void TScannerThread::DeleteStaleRecordings() {
  TRemarks* remarks = Remarks;
  if (remarks == nullptr) return;
  std::vector<TStaleCandidate> candidates;
  {
    const TMarkLocks locks(mlRecordings);
    const TDateTime now = UserClockNow();
    for (int i = 0; i < remarks->Recordings.GetCount(); ++i) {
      const TRec& rec = *remarks->Recordings.GetItem(i);
      const TTVDat& cast = *rec.Cast;
      if (StartsOn(cast, ScanDate) && rec.FromRecorderItem == 0 && cast.Start > now + StaleRecordingLeadDays)
        candidates.push_back({rec.Id, cast.ChannelId, cast.Start});
    }
  }
  KeepGoneCandidates(candidates, dayData_);
  {
    const TMarkLocks locks(mlRecordings | mlFavorites);
    for (const TStaleCandidate& c : candidates) {
      if (YieldRequested()) break;
      if (TRec* rec = remarks->Recordings.Find(c.id, nullptr)) {
        LogLines.push_back("cast not existing, deleted record: " + rec->Cast->Title);
        remarks->DeleteRecordLocal(*rec, 0, true);
      }
    }
  }
  FlushLogLines();
}

}  // namespace qv
