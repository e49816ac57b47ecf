/*
 * Changes the stored marks and the links between them. A public operation first refuses while the
 * store is busy, then opens a TPublicOp naming the lists it touches, and often shares a private
 * worker with its Local form; the worker's Target says which change set receives the bits.
 * Favourites hold plain pointers to reminders and recordings, so a mark must leave every
 * favourite's list before it is freed. Reminders are deleted directly, while recordings go in two
 * steps: OnDeleteRecord asks for the deletion, and RemoveRecord later takes the recording out.
 */
#include "recording/marks/remarks.h"

#include <algorithm>

#include "foundation/settings/user.h"
#include "platform/core/program_messages.h"
#include "recording/marks/remarks_public_op.h"

namespace qv {
namespace {

// Drops every occurrence of the pointer and tells whether there was one; the mark itself is not
// freed.
template <class TMark>
bool Erase(std::vector<TMark*>& List, const TMark* Mark) {
  return std::erase(List, Mark) > 0;
}

}  // namespace

// Takes all three locks so that a thread still holding one finishes with the lists before the
// marks are freed.
TRemarks::~TRemarks() {
  TMarkLocks locks(mlAll);
  FreeAll();
}

// The caller must hold the locks of all three lists. The marks are freed while the lists can still
// supply their pointers, and the lists are emptied afterwards.
void TRemarks::FreeAll() {
  for (int i = 0; i < Reminders.GetCount(); ++i) delete Reminders.GetItem(i);
  for (int i = 0; i < Recordings.GetCount(); ++i) delete Recordings.GetItem(i);
  for (int i = 0; i < Favorites.GetCount(); ++i) delete Favorites.GetItem(i);
  Reminders.Clear();
  Recordings.Clear();
  Favorites.Clear();
}

void TRemarks::Clear() {
  if (IsBusy()) return;
  TPublicOp op(*this, mlAll);
  FreeAll();
  LastError.clear();
}

// Calls nest, so each Lock needs its own Unlock; a surplus Unlock stops at 0. Reading and storing
// the count are two separate steps, which works only as long as a single thread changes it. The
// busy count follows the same rules.
void TRemarks::Lock() { lockCount_ = std::min(lockCount_ + 1, 255); }
void TRemarks::Unlock() { lockCount_ = std::max(lockCount_ - 1, 0); }
void TRemarks::BeginBusy() { busyCount_ = std::min(busyCount_ + 1, 255); }
void TRemarks::EndBusy() { busyCount_ = std::max(busyCount_ - 1, 0); }

void TRemarks::SetAlarmEnabled(bool On) {
  if (IsBusy() || On == alarmEnabled_) return;
  alarmEnabled_ = On;
  changed_ = true;
  // Posted at once instead of being collected in a change set for the timer.
  PostToWindows(WM_QV_ALARMSTATE, On ? 1 : 0, AllOnesLParam);
}

void TRemarks::SetFileName(const std::string& Name) {
  if (!IsBusy()) FileName = Name;
}

bool TRemarks::AddFavorite(TFav* Fav) {
  if (Fav == nullptr || IsBusy()) return false;
  TPublicOp op(*this, mlFavorites);
  // A favourite listed twice would be freed twice by FreeAll. After a false result the caller
  // still owns Fav.
  if (Favorites.Contains(Fav)) return false;
  Favorites.Add(Fav);
  Mark(TChangeTarget::External, cbFavoriteAdded, 0);
  return true;
}

bool TRemarks::AddReminder(TFav* Fav, TRem* Rem) {
  if (IsBusy()) return false;
  TPublicOp op(*this, mlReminders | mlFavorites);
  return AddReminderTo(Fav, Rem, TChangeTarget::External);
}

bool TRemarks::AddReminderLocal(TFav* Fav, TRem* Rem) { return AddReminderTo(Fav, Rem, TChangeTarget::Local); }

// Takes no locks itself: AddReminder has taken them, and the planner holds them for the Local
// form. A null or already stored reminder is refused before any link is made, so a refusal changes
// nothing.
bool TRemarks::AddReminderTo(TFav* Fav, TRem* Rem, TChangeTarget Target) {
  if (Rem == nullptr || Reminders.Contains(Rem)) return false;
  Reminders.Add(Rem);
  Mark(Target, cbReminderAdded, 0);
  if (Fav != nullptr) {
    // The favourite may already list the reminder, and a second link would be a duplicate.
    if (std::find(Fav->Reminders.begin(), Fav->Reminders.end(), Rem) == Fav->Reminders.end())
      Fav->Reminders.push_back(Rem);
    Fav->LastPlanned = UserClockNow();
    Mark(Target, cbFavoriteLinks, 0);
  }
  return true;
}

TRec* TRemarks::AddRecord(TRec& Rec, std::int32_t PrevRecorderId, bool Force, std::int32_t FavoriteId) {
  if (IsBusy()) return nullptr;
  TPublicOp op(*this, mlRecordings | mlFavorites);
  return AddRecordTo(Rec, PrevRecorderId, Force, FavoriteId, TChangeTarget::External);
}

TRec* TRemarks::AddRecordLocal(TRec& Rec, std::int32_t PrevRecorderId, bool Force, std::int32_t FavoriteId) {
  return AddRecordTo(Rec, PrevRecorderId, Force, FavoriteId, TChangeTarget::Local);
}

// Needs the recordings and favourites locks held by the caller. KANUM and TransferState are set on
// Rec before Assign, so the copy receives both.
TRec* TRemarks::AddRecordTo(TRec& Rec, std::int32_t PrevRecorderId, bool Force, std::int32_t FavoriteId,
                            TChangeTarget Target) {
  if (Rec.Cast->Kanum == 0 && OnGetKanum) Rec.Cast->Kanum = OnGetKanum(Rec.Cast->ChannelId);
  Rec.TransferState = 1;
  auto* copy = new TRec;
  copy->Assign(Rec);
  Recordings.Add(copy);
  Mark(Target, cbRecordingAdded, 300);
  // Read from the copy only after Add, so that Rec can later be matched to the stored recording by
  // Id.
  Rec.Id = copy->Id;
  LinkRecordingToFavorite(copy, FavoriteId, Target);
  // With RecorderId 3, PrevRecorderId 3 and no Force, both states return to 0 and no transfer is
  // requested. With PrevRecorderId 0 or with Force, they stay 1 and OnRecordAdded is called, still
  // under the caller's locks.
  if (Rec.RecorderId == PrevRecorderId && !Force) {
    Rec.TransferState = 0;
    copy->TransferState = 0;
    copy->ResultCode = 0;
  } else if (OnRecordAdded) {
    OnRecordAdded(Rec, PrevRecorderId, Force, FavoriteId);
  }
  return copy;
}

// An id of 0 or less, an unknown id or an existing link leaves everything as it was, LastPlanned
// included.
void TRemarks::LinkRecordingToFavorite(TRec* Rec, std::int32_t FavoriteId, TChangeTarget Target) {
  TFav* fav = FavoriteId > 0 ? Favorites.Find(FavoriteId, nullptr) : nullptr;
  if (fav == nullptr || std::find(fav->Recordings.begin(), fav->Recordings.end(), Rec) != fav->Recordings.end())
    return;
  fav->Recordings.push_back(Rec);
  fav->LastPlanned = UserClockNow();
  Mark(Target, cbFavoriteLinks, 0);
}

void TRemarks::StoreRecordFromRecorder(TRec& Rec, std::int32_t FavoriteId) {
  if (IsBusy()) return;
  TPublicOp op(*this, mlRecordings | mlFavorites);
  // An Id of 0 or less skips the search and always leads to a new copy.
  TRec* stored = Rec.Id > 0 ? Recordings.Find(Rec.Id, nullptr) : nullptr;
  if (stored == nullptr) {
    stored = new TRec;
    stored->Assign(Rec);
    stored->TransferState = 0;
    Recordings.Add(stored);
    Rec.Id = stored->Id;
  } else {
    // Only the state changes here; the other values in Rec are not taken over into the stored
    // recording.
    stored->TransferState = 0;
  }
  Mark(TChangeTarget::External, cbRecordingAdded, 300);
  LinkRecordingToFavorite(stored, FavoriteId, TChangeTarget::External);
}

bool TRemarks::DeleteFavorite(TFav* Fav, bool WithReminders, std::int32_t RecorderArg, bool WithRecordings) {
  if (IsBusy()) return false;
  TPublicOp op(*this, mlAll);
  // Tested before Fav is used, so a pointer to a favourite that has already left the store is not
  // followed.
  if (!Favorites.Contains(Fav)) return false;
  if (WithReminders) DeleteRemindersOf(Fav, TChangeTarget::External);
  // Runs while Fav is still stored and linked. It only requests the deletions, so recordings may
  // remain in the store after the favourite is gone.
  if (WithRecordings) DeleteRecordingsOf(Fav, RecorderArg);
  Favorites.Remove(Fav);
  delete Fav;
  Mark(TChangeTarget::External, cbFavoriteDeleted, 0);
  return true;
}

bool TRemarks::DeleteRemindersOfFavorite(TFav* Fav) {
  if (IsBusy()) return false;
  TPublicOp op(*this, mlReminders | mlFavorites);
  return DeleteRemindersOf(Fav, TChangeTarget::External);
}

bool TRemarks::DeleteRemindersOfFavoriteLocal(TFav* Fav) { return DeleteRemindersOf(Fav, TChangeTarget::Local); }

bool TRemarks::DeleteRemindersOf(TFav* Fav, TChangeTarget Target) {
  if (Fav == nullptr || Fav->Reminders.empty()) return false;
  // Works on a copy, because the loop erases from Fav->Reminders itself.
  const std::vector<TRem*> reminders = Fav->Reminders;
  for (TRem* rem : reminders) {
    for (int i = 0; i < Favorites.GetCount(); ++i) {
      TFav* each = Favorites.GetItem(i);
      Erase(each->Reminders, rem);
      each->ClearScannedDays();
    }
    // Covers a Fav that is not in Favorites and so was not reached by the inner loop.
    Erase(Fav->Reminders, rem);
    // Only a reminder the store holds is freed; a link to anything else is merely dropped.
    if (Reminders.Contains(rem)) {
      Reminders.Remove(rem);
      delete rem;
    }
    Mark(Target, cbReminderDeleted, 0);
    Mark(Target, cbFavoriteLinks, 0);
  }
  return true;
}

bool TRemarks::DeleteRecordingsOfFavorite(TFav* Fav, std::int32_t RecorderArg) {
  if (IsBusy()) return false;
  TPublicOp op(*this, mlRecordings | mlFavorites);
  DeleteRecordingsOf(Fav, RecorderArg);
  return false;
}

bool TRemarks::DeleteRecordingsOfFavoriteLocal(TFav* Fav, std::int32_t RecorderArg) {
  DeleteRecordingsOf(Fav, RecorderArg);
  return false;
}

void TRemarks::DeleteRecordingsOf(TFav* Fav, std::int32_t RecorderArg) {
  if (Fav == nullptr || !OnDeleteRecord) return;
  // A copy, because the handler may lead to RemoveRecord, which erases from Fav->Recordings. For
  // the same reason each recording is checked again just before its call.
  const std::vector<TRec*> recordings = Fav->Recordings;
  for (TRec* rec : recordings) {
    if (Recordings.Contains(rec)) OnDeleteRecord(*rec, RecorderArg, true);
  }
}

bool TRemarks::DeleteReminder(const TRem* Rem) {
  if (IsBusy()) return false;
  TPublicOp op(*this, mlReminders | mlFavorites);
  return DeleteStoredReminder(Rem, TChangeTarget::External);
}

bool TRemarks::DeleteReminderLocal(const TRem* Rem) { return DeleteStoredReminder(Rem, TChangeTarget::Local); }

bool TRemarks::DeleteStoredReminder(const TRem* Rem, TChangeTarget Target) {
  // Rem may itself be the stored reminder, so it is used only for this search and not after the
  // delete below.
  TRem* stored = Rem != nullptr ? Reminders.Find(Rem->Id, Rem) : nullptr;
  if (stored == nullptr) return false;
  for (int i = 0; i < Favorites.GetCount(); ++i) {
    if (Erase(Favorites.GetItem(i)->Reminders, stored)) Mark(Target, cbFavoriteLinks, 0);
  }
  Reminders.Remove(stored);
  delete stored;
  Mark(Target, cbReminderDeleted, 0);
  return true;
}

std::int32_t TRemarks::DeleteRecord(TRec& Rec, std::int32_t RecorderArg, bool Flag) {
  if (IsBusy()) return RecordBlockedCode;
  TPublicOp op(*this, mlRecordings | mlFavorites);
  return DeleteRecordLocal(Rec, RecorderArg, Flag);
}

// The 0 says nothing about the deletion itself; it is returned even when no handler is set.
std::int32_t TRemarks::DeleteRecordLocal(TRec& Rec, std::int32_t RecorderArg, bool Flag) {
  if (OnDeleteRecord) OnDeleteRecord(Rec, RecorderArg, Flag);
  return 0;
}

// When Rec is the stored recording itself, the caller must not use it after a true result.
bool TRemarks::RemoveRecord(const TRec* Rec) {
  if (Rec == nullptr || IsBusy()) return false;
  TPublicOp op(*this, mlRecordings | mlFavorites);
  TRec* stored = Recordings.Find(Rec->Id, Rec);
  if (stored == nullptr) return false;
  for (int i = 0; i < Favorites.GetCount(); ++i) {
    TFav* fav = Favorites.GetItem(i);
    // Only favourites that listed the recording have their scanned days cleared and their links
    // reported.
    if (!Erase(fav->Recordings, stored)) continue;
    fav->ClearScannedDays();
    Mark(TChangeTarget::External, cbFavoriteLinks, 0);
  }
  Recordings.Remove(stored);
  delete stored;
  Mark(TChangeTarget::External, cbRecordingRemoved, 300);
  return true;
}

void TRemarks::FavoriteChanged() {
  if (IsBusy()) return;
  // The mask 0 takes no list lock, since no list changes here, but the call still counts as a
  // public operation.
  TPublicOp op(*this, 0);
  Mark(TChangeTarget::External, cbFavoriteChanged, 0);
  Mark(TChangeTarget::External, cbFavoriteLinks, 0);
}

void TRemarks::ReminderChanged() {
  if (IsBusy()) return;
  TPublicOp op(*this, 0);
  Mark(TChangeTarget::External, cbReminderChanged, 0);
}

void TRemarks::RecordingChanged() {
  if (IsBusy()) return;
  TPublicOp op(*this, 0);
  Mark(TChangeTarget::External, cbRecordingChanged, 0);
}

}  // namespace qv
