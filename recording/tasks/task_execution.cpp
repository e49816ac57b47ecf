// What the task thread does for each kind of task.
#include <algorithm>

#include "recording/recorders/recorder_errors.h"
#include "recording/tasks/rec_task_manager.h"
#include "recording/tasks/recorder_calls.h"

namespace qv {
namespace {

std::string ItemDetails(const TSIFI& Item) {
  return "[" + Item.Title + "] " + DateTimeText(Item.TimeStart) + "  " + std::to_string(Item.Kanum);
}

// The recorder-side fields a plan, delete or remind call may have changed.
void TakeRecorderFields(const TSIFI& Item, TRec& Rec) {
  Rec.ExtRecId1 = Item.ExtRecID1;
  Rec.ExtRecId2 = Item.ExtRecID2;
  Rec.ExtRecId3 = Item.ExtRecID3;
  Rec.Text1 = Item.Text1;
}

}  // namespace

// Recorder calls work on this separate item and not on the task's recording, so whatever a
// recorder changes in it has to be copied back, as ExecuteRecordTask does.
std::unique_ptr<TSIFI> TRecTaskManager::ItemOf(const TRec& Rec) const {
  std::unique_ptr<TSIFI> item = ItemFromRecord(&Rec);
  item->ChannelPos = Positions.PositionOf(Rec.Cast->ChannelId);
  return item;
}

// Only the add, delete and remind kinds can come out with Done still false, which leaves them open
// for a retry. The other handlers set Done whatever the recorder answers, and so does an unknown
// kind, which could never succeed.
void TRecTaskManager::ExecuteTask(TRecTask& Task) {
  switch (Task.Kind) {
    case tkAddRecord:
    case tkDeleteRecord:
    case tkRemindEvent:
      ExecuteRecordTask(Task);
      break;
    case tkSwitchChannel:
      ExecuteSwitchChannel(Task);
      break;
    case tkSynchronise:
      ExecuteEnumerate(Task, true);
      break;
    case tkApplyItems:
      ExecuteEnumerate(Task, false);
      break;
    case tkSwitchOn:
      ExecuteSwitchOn(Task);
      break;
    case tkFinalise:
      ExecuteStop(Task, false);
      break;
    case tkSwitchOff:
      ExecuteStop(Task, true);
      break;
    default:
      Task.Done = true;
  }
}

void TRecTaskManager::ExecuteRecordTask(TRecTask& Task) {
  const std::int32_t target = Task.Rec->RecorderId;
  std::vector<TRecorder*> addressed = ActiveSnapshot();
  // Leaves only the recorder the recording belongs to, and not even that one when the task itself
  // names it in RecorderID.
  std::erase_if(addressed, [&](const TRecorder* each) {
    return each->RecorderID != target || each->RecorderID == Task.RecorderID;
  });
  // This result stands when no recorder is addressed: a reminder then counts as done, while an add
  // or delete stays undone with RecNotInitialized.
  Task.Result = Task.Kind == tkRemindEvent ? 0 : RecNotInitialized;
  std::unique_ptr<TSIFI> item = ItemOf(*Task.Rec);
  for (TRecorder* recorder : addressed) {
    if (Task.Kind == tkAddRecord) {
      Status(*recorder, "adding record " + ItemDetails(*item));
      Task.Result = CallRecorder([&] { return recorder->AddRecord(*item); });
    } else if (Task.Kind == tkDeleteRecord) {
      Status(*recorder, "deleting record " + ItemDetails(*item));
      Task.Result = CallRecorder([&] { return recorder->DeleteRecord(*item); });
    } else {
      Status(*recorder, "handle remind event " + ItemDetails(*item));
      // A recorder that does not handle reminders is called only for a forced task; otherwise the
      // reminder counts as successful without a call.
      Task.Result = recorder->HandleRemind || Task.Force
                        ? CallRecorder([&] { return recorder->HandleRemindEvent(*item); })
                        : 0;
      if (Task.Result != 0) PendingError(*recorder, "remind event error: " + ItemDetails(*item), Task.Result);
    }
    // The lock is taken only after the recorder has answered, so a slow call does not hold up
    // other users of the task lists. The fields are copied back after a failed call too.
    TCriticalSectionGuard guard(lists_.TaskLock);
    TakeRecorderFields(*item, *Task.Rec);
  }
  Task.Done = Task.Result == 0;
}

// Without a recording the target is 0 and each active recorder that can switch channels is called,
// with an empty item; with one, only the recording's own recorder is. A failure is not retried.
void TRecTaskManager::ExecuteSwitchChannel(TRecTask& Task) {
  const std::int32_t target = Task.Rec ? Task.Rec->RecorderId : 0;
  Task.Result = 0;
  std::unique_ptr<TSIFI> item = Task.Rec ? ItemOf(*Task.Rec) : std::make_unique<TSIFI>();
  for (TRecorder* recorder : ActiveSnapshot()) {
    if (!recorder->CanSwitchChannel) continue;
    if (target != 0 && (target != recorder->RecorderID || recorder->RecorderID == Task.RecorderID)) continue;
    Status(*recorder, "handle switch channel : " + std::to_string(Task.Kanum));
    Task.Result = CallRecorder([&] { return recorder->SwitchChannel(Task.ChannelId, Task.Kanum, *item); });
    // Reported per recorder inside the loop because Task.Result keeps only the last answer: if the
    // first fails and the second succeeds, it ends at 0.
    if (Task.Result != 0) PendingError(*recorder, "switching channel failed.", Task.Result);
  }
  Task.Done = true;
}

void TRecTaskManager::ExecuteEnumerate(TRecTask& Task, bool Enumerate) {
  TRecorder* recorder = nullptr;
  bool primary = false;
  {
    TCriticalSectionGuard guard(lists_.TaskLock);
    recorder = lists_.FindActive(Task.RecorderID);
    // The first entry of ActiveRecorders is the primary recorder, and only for that one may the
    // sync pass delete the user's recordings.
    primary = recorder != nullptr && lists_.ActiveRecorders.front() == recorder;
  }
  Task.Done = true;
  if (recorder == nullptr) return;
  // For tkApplyItems the recorder's items are already there, so they are compared without asking
  // the recorder to enumerate.
  if (!Enumerate) {
    Status(*recorder, "enumerated items");
    SyncRecordings(*recorder, primary);
    return;
  }
  if (!recorder->CanEnumerate) return;
  Status(*recorder, "going to enumerate items");
  Task.Result = CallRecorder([&] { return recorder->EnumerateItems(); });
  CallRecorder([&] { return recorder->ResolveItemChannels(); });
  if (Task.Result != 0) {
    PendingError(*recorder, "Enumeration failed.", Task.Result);
    // What a failed read gathered before it failed is no list of the recorder's recordings.
    CallRecorder([&] { recorder->ClearItems(); });
  }
  // A recorder that pushes its items may not have its list yet when EnumerateItems returns, so its
  // comparison is left to a tkApplyItems task.
  if (!Terminated() && !recorder->PushesItems) SyncRecordings(*recorder, primary);
}

void TRecTaskManager::ExecuteSwitchOn(TRecTask& Task) {
  Task.Done = true;
  TCriticalSectionGuard guard(lists_.TaskLock);
  TRecorder* recorder = lists_.FindListed(Task.RecorderID);
  if (recorder == nullptr) return;
  // A second entry would make each walk over the active recorders call this one twice.
  if (!lists_.IsActive(recorder)) lists_.ActiveRecorders.push_back(recorder);
  recorder->Active = true;
  // The recorder is not initialised here; a later cycle does that in its initialisation pass,
  // outside TaskLock.
  lists_.InitPassRequested = true;
}

void TRecTaskManager::ExecuteStop(TRecTask& Task, bool SwitchOff) {
  Task.Done = true;
  TRecorder* recorder = nullptr;
  {
    TCriticalSectionGuard guard(lists_.TaskLock);
    // RecorderID 0 stands for the first active recorder.
    recorder = Task.RecorderID == 0 && !lists_.ActiveRecorders.empty() ? lists_.ActiveRecorders.front()
                                                                        : lists_.FindActive(Task.RecorderID);
  }
  if (recorder == nullptr) return;
  // InitCounter stays raised until the lists are updated after the shutdown; a return added in
  // between would have to lower it again.
  ++lists_.InitCounter;
  recorder->Active = false;
  Task.Result = CallRecorder([&] { recorder->Shutdown(); });
  if (Task.Result != 0)
    PendingError(*recorder, SwitchOff ? "Recorder switch off error." : "Finalization of recorder failed.", Task.Result);
  {
    TCriticalSectionGuard guard(lists_.TaskLock);
    lists_.RemoveSelectable(recorder);
    // A finalised recorder stays in ActiveRecorders and an initialisation pass is requested below,
    // whereas a switched-off one leaves the list and ExecuteSwitchOn can put it back.
    if (SwitchOff) std::erase(lists_.ActiveRecorders, recorder);
  }
  lists_.RecordersChanged = true;
  --lists_.InitCounter;
  if (!SwitchOff) lists_.InitPassRequested = true;
}

}  // namespace qv
