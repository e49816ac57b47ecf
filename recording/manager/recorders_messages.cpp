// What recorders tell the manager: window messages, their own record and delete requests, the
// broadcast look-up, and the mirroring of the primary recorder's recordings.
#include <cmath>

#include "platform/core/program_messages.h"
#include "recording/manager/recorders.h"
#include "recording/marks/mark_locks.h"
#include "recording/marks/remarks.h"
#include "recording/recorders/recorder_errors.h"
#include "recording/tasks/recorder_items.h"
#include "recording/tvcard/recorder_wendrake.h"
#include "recording/tvcard/wendrake_event_sink.h"

namespace qv {
namespace {

// TDateTime counts days, so an hour is 1/24. This value is a hair less (about 3599.94 seconds), so
// times exactly one hour apart already count as too far apart.
constexpr TDateTime OneHour = 0.041666;

TRecorderMessage RecorderMessage(UINT Msg, WPARAM WParam, LPARAM LParam) {
  TRecorderMessage message;
  message.Msg = Msg;
  message.WParam = WParam;
  message.LParam = LParam;
  return message;
}

}  // namespace

// Active goes false first, so RouteCallback drops this recorder's callbacks from then on. TaskLock
// is taken only after the window is destroyed, not held across that call.
void TRecorders::StopRecorderWindow(TRecorder& Recorder) {
  Recorder.Active = false;
  Recorder.DestroyRecorderWindow();
  TCriticalSectionGuard guard(lists_.TaskLock);
  lists_.RemoveSelectable(&Recorder);
}

LRESULT TRecorders::HandleMessage(UINT Msg, WPARAM WParam, LPARAM LParam) {
  // A recorder event carries the recorder's ID in LParam and the event in WParam; the other
  // messages that use the ID carry it in WParam.
  const auto id = static_cast<std::int32_t>(Msg == WM_QV_RECORDEREVENT ? LParam : static_cast<LPARAM>(WParam));
  if (Msg == WM_QV_RECORDEREVENT) {
    if (WParam == reApplyItems) RequestApplyItems(id);
    if (WParam == reSynchronise) RequestSync(id);
    if (WParam == reInitialisePass) lists_.InitPassRequested = true;
  } else if (Msg == WM_COPYDATA) {
    std::vector<TRecorder*> active;
    {
      // The list is copied under the lock and walked without it, so the recorders' handlers do not
      // run with this guard held and a change to the list cannot upset the loop.
      TCriticalSectionGuard guard(lists_.TaskLock);
      active = lists_.ActiveRecorders;
    }
    LRESULT result = 0;
    for (TRecorder* recorder : active) {
      TRecorderMessage message = RecorderMessage(Msg, WParam, LParam);
      recorder->HandleMessage(message);
      // The first non-zero result is returned, yet the remaining recorders still get the message:
      // results 0, 5 and 7 give 5.
      if (result == 0) result = message.Result;
    }
    return result;
  } else if (Msg == WM_QV_RECORDERSCHANGED && LParam == rcFinalising) {
    // An ID stops that one recorder and leaves the thread's window flag alone; 0 stops all active
    // ones and then clears the flag.
    if (id != 0) {
      if (TRecorder* recorder = FindRecorder(id)) StopRecorderWindow(*recorder);
      return 0;
    }
    std::vector<TRecorder*> active;
    {
      TCriticalSectionGuard guard(lists_.TaskLock);
      active = lists_.ActiveRecorders;
    }
    for (TRecorder* recorder : active) StopRecorderWindow(*recorder);
    thread_->SetRecorderWindowsExist(false);
  } else if (Msg == WM_QV_RECORDERSCHANGED && LParam == rcTVCardInitialised && id == WendrakeRecorderId) {
    if (!tvCardSink_) {
      tvCardSink_ = std::make_unique<TRecorderWendrakeEventSink>();
      if (!tvCardSink_->Connect(NotifyWindow)) Log(0, "the TV-card scheduler's change event could not be connected");
    }
  } else if (Msg == WM_QV_RECORDERSCHANGED && LParam == rcTVCardShutDown && id == WendrakeRecorderId) {
    tvCardSink_.reset();
  } else if (Msg == WM_QV_RECORDERCALLBACK) {
    RouteCallback(id, RecorderMessage(Msg, WParam, LParam));
  }
  return 0;
}

void TRecorders::RouteCallback(std::int32_t RecorderID, const TRecorderMessage& Message) {
  // One being switched off or finalised is no longer active: its library may be going.
  TRecorder* recorder = RecorderID != 0 ? FindRecorder(RecorderID) : nullptr;
  if (recorder == nullptr || !recorder->Active || !recorder->Initialized) return;
  TRecorderMessage message = Message;
  recorder->HandleMessage(message);
  // The untouched original is kept, not the copy that now holds a result. On the next round it
  // passes the same checks again, so it is dropped if the recorder has stopped meanwhile.
  if (message.Result == RecorderMessageAgain) deferredCallbacks_.emplace_back(RecorderID, Message);
}

void TRecorders::RouteDeferredCallbacks() {
  std::vector<std::pair<std::int32_t, TRecorderMessage>> deferred;
  // Swapping empties the member before the loop. A callback that is put off again is appended
  // there and waits for the next round, instead of growing the vector being walked.
  deferred.swap(deferredCallbacks_);
  for (const auto& [id, message] : deferred) RouteCallback(id, message);
}

std::int32_t TRecorders::HandleDeleteRequest(TSIFI& Item, std::int32_t RecorderID) {
  PrepareRecorderItem(Item, [this](const std::string& position) { return ChannelOfPosition(position); });
  TRec* rec = OnFindRecord ? OnFindRecord(Item) : nullptr;
  if (rec == nullptr) return RecRecordNotFound;
  return OnDeleteRequested ? OnDeleteRequested(*rec, RecorderID, true) : RecUnknownError;
}

std::int32_t TRecorders::HandleRecordRequest(TSIFI& Item, std::int32_t RecorderID) {
  PrepareRecorderItem(Item, [this](const std::string& position) { return ChannelOfPosition(position); });
  const TRec* existing = OnFindRecord ? OnFindRecord(Item) : nullptr;
  if (!OnAddRecord) return RecUnknownError;
  if (existing != nullptr) return RecCastAlreadyRecorded;
  const std::string recorderName = GetRecorderName(RecorderID);
  TRec rec;
  {
    // The scope stays open until the cast is filled, because match points into the data loaded
    // through it.
    TBroadcastLookup::TScope scope(lookup_);
    TVD& data = scope.Load(Item.Kanum, 0, Item.TimeStart, Item.TimeStart + 1);
    const TTVDat* match = data.FindRunningAt(Item.ChID != 0 ? Item.ChID : Item.Kanum, Item.TimeStart);
    // Both ends must lie within the hour. For an item from 20:15 to 21:45, a broadcast from 20:00
    // to 21:45 is accepted; one from 19:00 is 75 minutes off, so the cast is built from the item
    // instead.
    if (match != nullptr &&
        (std::fabs(match->Start - Item.TimeStart) > OneHour || std::fabs(match->GetEndTime() - Item.TimeEnd) > OneHour))
      match = nullptr;
    rec.Name = Item.Title + " (" + recorderName + ")";
    RecordFromItem(Item, RecorderID, rec);
    rec.QualityLevel = Item.QualityLevel1;
    rec.Value2 = Item.Value2;
    if (match != nullptr) {
      rec.Cast->Assign(match);
    } else {
      rec.FromRecorderItem = 1;
      CastFromItem(Item, ChannelOfKanum(Item.Kanum), false, *rec.Cast);
      if (rec.Cast->Title.empty()) rec.Cast->Title = "unknown external: " + recorderName;
    }
  }
  // Taken in step with the recorder that holds it: no task, no recorder asked again.
  return OnAddRecord(rec, RecorderID, false, 0);
}

std::unique_ptr<TSIFI> TRecorders::FindBroadcastItem(std::int32_t Id, std::int32_t Mode, TDateTime Time) {
  TBroadcastLookup::TScope scope(lookup_);
  // IDs from 10000 up are looked up as a kanum, smaller ones through the second argument: 12000
  // loads (12000, 0), 11 loads (0, 11).
  const bool byKanum = Id >= 10000;
  TVD& data = scope.Load(byKanum ? Id : 0, byKanum ? 0 : Id, Time, Time + 1);
  const TTVDat* found = Mode == -1  ? data.FindPreviousBefore(Id, Time)
                        : Mode == 0 ? data.FindRunningAt(Id, Time)
                        : Mode == 1 ? data.FindNextAfter(Id, Time)
                                    : nullptr;
  if (found == nullptr) return nullptr;
  auto item = std::make_unique<TSIFI>();
  FillItemFromCast(*item, *found);
  item->TimeStart = found->Start;
  // Without a stop time the broadcast is taken to last one hour: a start at 20:15 gives an end at
  // 21:15.
  item->TimeEnd = found->Stop != 0 ? found->Stop : found->Start + 1.0 / 24.0;
  item->UTCTimeStart = found->StartUtc;
  item->UTCTimeEnd = found->StopUtc;
  return item;
}

// Only a recording on the primary recorder with FromSync set is mirrored. Each active follower
// with SyncToOther gets its own copy through OnAddRecord, unless it already holds a recording of
// the same cast.
void TRecorders::MirrorAddedRecord(TRec& Rec, std::int32_t LeftOut, std::int32_t Extra) {
  if (Rec.RecorderId < 1 || Rec.FromSync == 0 || Remarks == nullptr || !OnAddRecord) return;
  const TRecorder* primary = FindRecorder(Rec.RecorderId);
  if (primary == nullptr || !primary->Primary) return;
  std::vector<TRecorder*> active;
  {
    TCriticalSectionGuard guard(lists_.TaskLock);
    active = lists_.ActiveRecorders;
  }
  for (const TRecorder* follower : active) {
    if (follower == primary || !follower->SyncToOther || follower->RecorderID == primary->RecorderID) continue;
    if (!Remarks->FindRecordsOfCast(*Rec.Cast, follower->RecorderID).empty()) continue;
    TRec copy;
    copy.Assign(Rec);
    copy.RecorderId = follower->RecorderID;
    // The copy must not keep the original's ID. SourceRecordId is the link back, and
    // MirrorDeletedRecord finds mirrors by it.
    copy.Id = 0;
    copy.SourceRecordId = Rec.Id;
    copy.TransferState = 1;
    OnAddRecord(copy, LeftOut, false, Extra);
  }
}

void TRecorders::MirrorDeletedRecord(TRec& Rec, std::int32_t LeftOut, std::int32_t /*Flag*/) {
  if (Rec.RecorderId < 1 || Remarks == nullptr) return;
  const TRecorder* primary = FindRecorder(Rec.RecorderId);
  if (primary == nullptr || !primary->Primary) return;
  // The mirrors found stay the store's; no other thread may remove them meanwhile.
  TCriticalSectionGuard recordings(RecordingsLock());
  std::vector<TRecorder*> active;
  {
    // TaskLock is taken inside the recordings lock, here and again in QueueTask. Code that took
    // the two in the opposite order could deadlock with this.
    TCriticalSectionGuard guard(lists_.TaskLock);
    active = lists_.ActiveRecorders;
  }
  for (const TRecorder* follower : active) {
    if (follower == primary || !follower->SyncToOther || !follower->CleanUpFinished) continue;
    for (TRec* mirror : Remarks->FindRecordsOfCast(*Rec.Cast, follower->RecorderID)) {
      // A recording of the same cast that is not a mirror of this one stays. Passing false keeps
      // the deletion of a mirror from searching for mirrors in turn.
      if (mirror->SourceRecordId == Rec.Id) QueueDeleteRecord(*mirror, LeftOut, false);
    }
  }
}

}  // namespace qv
