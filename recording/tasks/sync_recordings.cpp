// The sync pass: a recorder's own list of recordings against the user's.
#include <cmath>

#include "foundation/settings/user.h"
#include "recording/marks/mark_locks.h"
#include "recording/tasks/rec_task_manager.h"
#include "recording/tasks/recorder_calls.h"
#include "recording/tasks/recorder_items.h"

namespace qv {
namespace {

constexpr TDateTime OneMinute = 0.00069444;

// An empty list still counts as held: it says the recorder has no recordings, whereas an absent
// one says nothing about them.
bool HoldsItemList(const TRecorder& Recorder) {
  const TSharedListsGuard guard(Recorder);
  return Recorder.Items.has_value();
}

std::string RecordDetails(const TRec& Rec) {
  return "[" + Rec.Cast->Title + "] " + DateTimeText(Rec.Start) + "  " + std::to_string(Rec.Cast->ChannelId);
}

}  // namespace

void TRecTaskManager::SyncRecordings(TRecorder& Recorder, bool IsPrimary) {
  if (!Recorder.Initialized || !Recorder.CanEnumerate) return;
  // Only a list the recorder read in full tells what it holds: without one (a read that failed
  // or was refused) no recording is deleted, sent again or taken over.
  if (HoldsItemList(Recorder)) {
    SyncUserRecordings(Recorder, IsPrimary);
    SyncRecorderItems(Recorder);
  }
  CallRecorder([&] { Recorder.ClearItems(); });
}

void TRecTaskManager::SyncUserRecordings(TRecorder& Recorder, bool IsPrimary) {
  // Without user recordings only this half of the pass is skipped; SyncRecorderItems still runs.
  if (Recordings == nullptr) return;
  TCriticalSectionGuard guard(RecordingsLock());
  const TDateTime now = UserClockNow();
  std::vector<TRec*> removals;
  for (int i = 0; i < Recordings->GetCount(); ++i) {
    TRec& rec = *Recordings->GetItem(i);
    if (rec.RecorderId != Recorder.RecorderID) continue;
    bool matched = false;
    for (const auto& item : *Recorder.Items) {
      FillLocalTimes(*item);
      if (RecordMatchesItem(&rec, item.get())) {
        matched = true;
        break;
      }
    }
    // In an incomplete list a missing item proves nothing, so the recording is neither deleted nor
    // sent again.
    if (matched || Recorder.ItemsIncomplete) continue;
    bool queued = false;
    {
      // TaskLock is taken here while RecordingsLock is held, so code holding TaskLock must not
      // wait for RecordingsLock.
      TCriticalSectionGuard taskGuard(lists_.TaskLock);
      queued = lists_.QueueHoldsRecord(rec.Id);
    }
    // A recording a queued task still has to carry to the recorder is not missing from it: the
    // enumeration ran before that task, so it cannot have seen it.
    if (rec.ResultCode == 0 && Recorder.DeleteMissingOnSync && IsPrimary && !queued) {
      Status(Recorder, "planning deletion during sync " + RecordDetails(rec));
      removals.push_back(&rec);
      if (Callbacks.MirrorDeletedRecord) Callbacks.MirrorDeletedRecord(rec, Recorder.RecorderID, 0);
      continue;
    }
    // Reached by unmatched recordings that were not planned for deletion. One starting tomorrow is
    // sent again; one that began an hour ago, or was itself taken over from a recorder item, is
    // left alone.
    if (rec.FromRecorderItem == 0 && rec.Start > now && !queued) {
      Status(Recorder, "planning record during sync " + RecordDetails(rec));
      if (Callbacks.QueueAddRecord) Callbacks.QueueAddRecord(rec, 0, true, 0);
    }
  }
  // Deletion waits until the walk is over, because DeleteResult may take the recording out of
  // Recordings and shift the indexes the loop above counts on.
  for (TRec* rec : removals) {
    if (Callbacks.DeleteResult) Callbacks.DeleteResult(*rec, Recorder.RecorderID, 0);
  }
}

void TRecTaskManager::SyncRecorderItems(TRecorder& Recorder) {
  if (!Recorder.Items || Recorder.Items->empty() || !Callbacks.FindRecord || !Callbacks.CanAddRecord ||
      !Callbacks.CanAddRecord())
    return;
  const TDateTime now = UserClockNow();
  for (const auto& each : *Recorder.Items) {
    TSIFI& item = *each;
    // The order matters: a channel id found by position or by Kanum is what the last of these
    // three steps uses to fill a missing Kanum.
    if (item.ChID == 0 && item.Kanum == 0) item.ChID = Positions.ChannelOf(PositionText(item.ChannelPos));
    if (item.ChID == 0 && item.Kanum > 0 && Callbacks.ChannelOfKanum) item.ChID = Callbacks.ChannelOfKanum(item.Kanum);
    if (item.Kanum == 0 && item.ChID > 0 && Callbacks.KanumOfChannel) item.Kanum = Callbacks.KanumOfChannel(item.ChID);
    const bool known = Callbacks.FindRecord(item) != nullptr;
    FillLocalTimes(item);
    if (known) continue;
    // With CleanUpFinished and a clock at 10:00, an unknown item that ended at 9:58 is deleted on
    // the recorder, while one that ended at 9:59:30 is still taken over.
    if (item.TimeEnd < now - OneMinute && Recorder.CleanUpFinished) {
      if (item.ChannelPos == 0) item.ChannelPos = Positions.PositionOf(item.ChID);
      CallRecorder([&] { return Recorder.DeleteRecord(item); });
      item.Extra = true;
      continue;
    }
    TakeOverItem(Recorder, item);
  }
}

void TRecTaskManager::TakeOverItem(TRecorder& Recorder, const TSIFI& Item) {
  TBroadcastLookup::TScope scope(lookup_);
  // Times are in days, so this asks for data from one day before the item's start to two days
  // after it.
  TVD& data = scope.Load(Item.Kanum, Item.ChID, Item.TimeStart - 1, Item.TimeStart + 2);
  const TTVDat* match = data.FindRunningAtMidpoint(Item.ChID, Item.Kanum, Item.TimeStart, Item.TimeEnd);
  TRec rec;
  RecordFromItem(Item, Recorder.RecorderID, rec);
  rec.KeepDays = Recorder.CleanUpFinished ? Recorder.KeepDays : 365;
  const std::string prefix = StatusPrefix();
  if (match != nullptr) {
    rec.Name = match->Title;
    rec.Cast->Assign(match);
  } else {
    rec.Name = prefix + Item.Title;
    // Keeps SyncUserRecordings from sending this recording back to the recorder once its item is
    // gone from there.
    rec.FromRecorderItem = 1;
    CastFromItem(Item, Item.ChID, true, *rec.Cast);
    // With prefix "P ", recorder "R1" and an item titled "News", the recording is named "P News"
    // and the cast keeps "News" with "P R1" as its short description; an untitled item gets "P R1"
    // as its cast title instead.
    if (rec.Cast->Title.empty()) {
      rec.Cast->Title = prefix + Recorder.Name;
    } else {
      rec.Cast->ShortDescription = prefix + Recorder.Name;
    }
    if (rec.Cast->ShortDescription.empty()) rec.Cast->ShortDescription = Item.Title;
  }
  rec.FromSync = 1;
  // The recording is a local object that ends with this function, so the callbacks must copy
  // whatever they keep of it.
  if (Callbacks.AddResult) Callbacks.AddResult(rec, Recorder.RecorderID, 0, 0);
  if (Callbacks.MirrorAddedRecord) Callbacks.MirrorAddedRecord(rec, Recorder.RecorderID, 0);
}

}  // namespace qv
