// The main thread's side of the task thread's results: retry states and finished tasks go to
// the user's recordings, final failures to the user.
#include <algorithm>

#include "foundation/settings/user.h"
#include "foundation/support/error_codes.h"
#include "recording/manager/recorders.h"
#include "recording/marks/mark_locks.h"
#include "recording/marks/remarks.h"

namespace qv {
namespace {

constexpr TDateTime OneMinute = 1.0 / 1440.0;

// Puts the count in place of "%d": "%d tasks" with 3 gives "3 tasks". A text without "%d", or with
// another percent sign after it, comes back unchanged, so a translated text can't cause a
// formatting error.
std::string FormatCount(const std::string& Format, std::size_t Count) {
  const auto at = Format.find("%d");
  if (at == std::string::npos || Format.find('%', at + 2) != std::string::npos) return Format;
  return Format.substr(0, at) + std::to_string(Count) + Format.substr(at + 2);
}

}  // namespace

// Copies only what the task thread may have changed on its own copy of the recording. Other fields
// of the original, such as its name, keep the values they have now. A field the thread starts to
// change must be added here to reach the user's recording.
void TRecorders::ApplyTaskState(const TRec& Copy, TRec& Original) const {
  Original.ExtRecId1 = Copy.ExtRecId1;
  Original.ExtRecId2 = Copy.ExtRecId2;
  Original.ExtRecId3 = Copy.ExtRecId3;
  Original.Text1 = Copy.Text1;
  Original.Attempts = Copy.Attempts;
  Original.TaskValue = Copy.TaskValue;
  Original.TransferState = Copy.TransferState;
  Original.NextAttempt = Copy.NextAttempt;
  Original.LastAttempt = Copy.LastAttempt;
  Original.ResultCode = Copy.ResultCode;
}

// Carries the state of tasks that are to be tried again into the user's recordings. TaskLock is
// released before RecordingsLock is taken, so the two are not nested here.
void TRecorders::ApplyRetryStates() {
  // Copies taken under TaskLock: the thread may be retrying these tasks meanwhile.
  std::vector<std::unique_ptr<TRec>> states;
  {
    TCriticalSectionGuard guard(lists_.TaskLock);
    for (const TRecTask* task : lists_.RetryTasks) {
      if (!task->Rec) continue;
      auto copy = std::make_unique<TRec>();
      copy->Assign(*task->Rec);
      states.push_back(std::move(copy));
    }
    // Cleared under the same lock as the copying, so an entry added later waits for the next call.
    // The list only points to tasks; clearing it frees none.
    lists_.RetryTasks.clear();
  }
  if (states.empty() || !OnFindOriginal) return;
  bool found = false;
  {
    TCriticalSectionGuard guard(RecordingsLock());
    for (const auto& state : states) {
      if (TRec* original = OnFindOriginal(*state)) {
        ApplyTaskState(*state, *original);
        found = true;
      }
    }
  }
  // Told once for the whole batch, after RecordingsLock is released, and only if at least one
  // original was found.
  if (found) TellRecordingsChanged();
}

// Reports each finished task once and later frees it. A failure dialog can run a message loop in
// which the next heartbeat calls this again; the flag makes that inner call return at once.
void TRecorders::ProcessFinishedTasks() {
  if (processingFinished_) return;
  processingFinished_ = true;
  // Cleared before the list is read: a task that finishes during the work sets it again and is
  // picked up by a later heartbeat.
  thread_->ClearFinishedPending();
  std::vector<TRecTask*> finished;
  {
    TCriticalSectionGuard guard(lists_.TaskLock);
    for (const auto& task : lists_.FinishedTasks) {
      if (!task->Processed) finished.push_back(task.get());
    }
  }
  // The thread only appends to FinishedTasks; these stay until the main thread frees them.
  for (TRecTask* task : finished) {
    TRec* copy = task->Rec.get();
    if (task->Kind == tkAddRecord && copy != nullptr) {
      if (OnFindOriginal) {
        TCriticalSectionGuard guard(RecordingsLock());
        if (TRec* original = OnFindOriginal(*copy)) {
          ApplyTaskState(*copy, *original);
          // The attempt is over, whatever its result, so the state copied just before is reset on
          // the original and then on the copy.
          original->TransferState = 0;
        }
      }
      copy->TransferState = 0;
      // A cancelled task shows no failure, yet its result still goes to OnAddResult.
      if (task->Result != 0 && !task->Cancelled)
        ShowTaskFailure(*task, Text(114363010) + "||" + GetErrorCodeText(task->Result) + " (" + copy->Name + ")", true);
      if (OnAddResult) OnAddResult(*copy, task->RecorderID, task->Extra, task->Result);
      // Only a successful recording with no source record is mirrored, which keeps a mirrored copy
      // from being mirrored again.
      if (task->Result == 0 && copy->SourceRecordId == 0) MirrorAddedRecord(*copy, task->RecorderID, task->Extra);
    } else if (task->Kind == tkDeleteRecord && copy != nullptr) {
      copy->TransferState = 0;
      if (OnDeleteResult) OnDeleteResult(*copy, task->RecorderID, task->Result);
    } else if (task->Kind == tkSynchronise && task->Result != 0) {
      ShowTaskFailure(*task, Text(114363012) + "||" + GetErrorCodeText(task->Result), true);
    } else if (task->Kind == tkSwitchChannel && task->Result != 0) {
      ShowTaskFailure(*task, GetErrorCodeText(task->Result), true);
    }
    // Set for every kind, including those with nothing to report, since unprocessed entries are
    // never freed.
    task->Processed = true;
  }
  if (!thread_->Busy()) {
    TCriticalSectionGuard guard(lists_.TaskLock);
    auto& list = lists_.FinishedTasks;
    if (list.size() > 2) {
      // The two last entries stay: the thread may still be looking at them.
      const auto keepFrom = list.end() - 2;
      // Of five processed entries the first three are freed and the last two remain, to be freed
      // by a later call when newer ones have followed. Unprocessed entries stay wherever they are.
      list.erase(std::remove_if(list.begin(), keepFrom, [](const auto& task) { return task->Processed; }), keepFrom);
    }
  }
  processingFinished_ = false;
}

// Looks for the recorder named by the recording first, then for the task's own; without either
// nothing is shown. An ID of 0 finds the first active recorder.
void TRecorders::ShowTaskFailure(const TRecTask& Task, const std::string& Details, bool MayMute) {
  TRecorder* recorder = Task.Rec ? FindRecorder(Task.Rec->RecorderId) : nullptr;
  if (recorder == nullptr) recorder = FindRecorder(Task.RecorderID);
  if (recorder == nullptr) return;
  const TDateTime now = UserClockNow();
  if (now <= recorder->MessagesMutedUntil) return;
  // Times are in days, so a second failure 30 seconds after the last message brings the mute
  // choice, and one after two minutes does not. A returned span of 0.5 silences the recorder for
  // twelve hours.
  const bool offerMute = MayMute && now - recorder->LastMessageTime < OneMinute;
  const TDateTime muteSpan =
      UsedDialogs().ShowTaskFailure(recorder->Name + " " + Text(114363000), Text(114363001), Details, offerMute);
  recorder->LastMessageTime = now;
  if (muteSpan > 0) recorder->MessagesMutedUntil = now + muteSpan;
}

// Returns true when closing may go on: at once with an empty queue, otherwise by the user's
// answer. The text is built under TaskLock, but the question is asked after its release, so the
// thread can go on while the user decides.
bool TRecorders::ConfirmCloseWithPendingTasks() {
  std::string details;
  std::size_t count = 0;
  {
    TCriticalSectionGuard guard(lists_.TaskLock);
    count = lists_.TaskQueue.size();
    for (const auto& task : lists_.TaskQueue) {
      switch (task->Kind) {
        case tkSynchronise:
          details += Text(114360066);
          break;
        case tkAddRecord:
          details += Text(114360064);
          break;
        case tkDeleteRecord:
          details += Text(114360065);
          break;
        case tkSwitchChannel:
          details += Text(114380077);
          break;
        default:
          break;
      }
      if (task->Rec) {
        details += "   " + task->Rec->Name + "   " + DateTimeText(task->Rec->Start) + "       " +
                   std::to_string(task->Rec->Attempts) + " " + Text(270001002);
      }
      // Each queued task ends its line here, even a kind without a text of its own, so the number
      // of lines agrees with the count.
      details += '\r';
    }
  }
  if (count == 0) return true;
  details += '\r' + FormatCount(Text(114363021), count);
  return UsedDialogs().AskYesNo(Text(114363020), details);
}

}  // namespace qv
