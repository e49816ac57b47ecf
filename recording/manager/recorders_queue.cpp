// The recorder manager's queueing operations: each appends a task for the task thread.
#include "foundation/settings/user.h"
#include "recording/manager/recorders.h"
#include "recording/marks/remarks.h"

namespace qv {
namespace {

constexpr double SecondsPerDay = 86400.0;

// A task about a copy of the recording, in the transfer state it stands for.
std::unique_ptr<TRecTask> RecordTask(std::int32_t Kind, const TRec& Rec, std::int32_t LeftOut, std::uint8_t State) {
  auto task = std::make_unique<TRecTask>();
  task->Kind = Kind;
  task->Force = true;
  // RecorderID carries LeftOut here, whereas QueueRecorderTask puts the recorder concerned there.
  // The recording's own recorder is in Rec->RecorderId.
  task->RecorderID = LeftOut;
  task->Rec = std::make_unique<TRec>();
  task->Rec->Assign(Rec);
  task->Rec->TransferState = State;
  // Assign may bring along an old retry time. It is cleared, and the callers set a new one only
  // after earlier attempts.
  task->Rec->NextAttempt = 0;
  return task;
}

// The setting is in seconds and TDateTime in days, so 300 seconds add 300 / 86400, about 0.0035.
// The wait that TimeUntilUptime gives comes on top.
TDateTime RetryTime(const TRecorder& Recorder) {
  return UserClockNow() + Recorder.TimeRetryOnError / SecondsPerDay +
         TRecTaskManager::TimeUntilUptime(Recorder.TimeRetryAfterBoot);
}

}  // namespace

void TRecorders::QueueTask(std::unique_ptr<TRecTask> Task, bool AtFront) {
  {
    TCriticalSectionGuard guard(lists_.TaskLock);
    auto& queue = lists_.TaskQueue;
    queue.insert(AtFront ? queue.begin() : queue.end(), std::move(Task));
  }
  // The task is already in the queue and the lock released, so the woken thread can find it and
  // take the lock at once.
  thread_->Wake();
}

void TRecorders::QueueRecorderTask(std::int32_t Kind, std::int32_t RecorderID) {
  auto task = std::make_unique<TRecTask>();
  task->Kind = Kind;
  task->Force = true;
  task->RecorderID = RecorderID;
  QueueTask(std::move(task));
}

void TRecorders::TellRecordingsChanged() {
  if (Remarks != nullptr) Remarks->MarkChanged(TRemarks::cbRecordingChanged, 0);
}

void TRecorders::QueueAddRecord(TRec& Rec, std::int32_t LeftOut, bool Force, std::int32_t Extra) {
  std::unique_ptr<TRecTask> task = RecordTask(tkAddRecord, Rec, LeftOut, 1);
  task->Extra = Extra;
  TRec& copy = *task->Rec;
  // MirrorAddedRecord passes over recordings whose FromSync is 0, so Force also decides whether
  // this one can be mirrored.
  copy.FromSync = Force ? 1 : 0;
  if (const TRecorder* recorder = FindRecorder(Rec.RecorderId); recorder != nullptr) {
    // Until the recorder's clean-up has finished, 365 days stand in for its own setting. The value
    // is written back to Rec below, so the caller's recording and the task's copy agree.
    copy.KeepDays = recorder->CleanUpFinished ? recorder->KeepDays : 365;
    if (copy.Attempts > 0) copy.NextAttempt = RetryTime(*recorder);
    Rec.KeepDays = copy.KeepDays;
  }
  QueueTask(std::move(task));
  TellRecordingsChanged();
}

void TRecorders::QueueDeleteRecord(TRec& Rec, std::int32_t LeftOut, bool WithMirrors) {
  Rec.TransferState = 3;
  std::unique_ptr<TRecTask> task = RecordTask(tkDeleteRecord, Rec, LeftOut, 3);
  TRec& copy = *task->Rec;
  copy.Text1.clear();
  if (const TRecorder* recorder = FindRecorder(Rec.RecorderId); recorder != nullptr) {
    if (copy.Attempts > 0) copy.NextAttempt = RetryTime(*recorder);
    // This must follow the line above: a recording with a result code is deleted without waiting,
    // even after earlier attempts.
    if (copy.ResultCode != 0) copy.NextAttempt = 0;
  }
  QueueTask(std::move(task));
  TellRecordingsChanged();
  // The recording's own task is queued before those of its mirrors. MirrorDeletedRecord calls back
  // here with WithMirrors false, which ends the recursion after one level.
  if (WithMirrors) MirrorDeletedRecord(Rec, LeftOut, 0);
}

// The channel travels in a made-up recording, with Target as its recorder. The task goes to the
// front of the queue, ahead of recordings already waiting.
void TRecorders::SwitchChannel(std::int32_t ChannelId, std::int32_t Kanum, std::int32_t Target, std::int32_t LeftOut) {
  auto task = std::make_unique<TRecTask>();
  task->Kind = tkSwitchChannel;
  task->Force = true;
  task->ChannelId = ChannelId;
  task->Kanum = Kanum;
  task->RecorderID = LeftOut;
  task->Rec = std::make_unique<TRec>();
  task->Rec->Name = "channel switch object";
  task->Rec->RecorderId = Target;
  task->Rec->Cast->ChannelId = ChannelId;
  task->Rec->Cast->Kanum = Kanum;
  task->Rec->Cast->Title = task->Rec->Name;
  QueueTask(std::move(task), true);
}

void TRecorders::RequestSync(std::int32_t RecorderID) {
  if (RecorderID != 0) {
    QueueRecorderTask(tkSynchronise, RecorderID);
    return;
  }
  std::vector<std::int32_t> ids;
  {
    // Only the IDs are gathered under the lock; QueueTask takes it itself for each task.
    TCriticalSectionGuard guard(lists_.TaskLock);
    for (const TRecorder* recorder : lists_.ActiveRecorders) ids.push_back(recorder->RecorderID);
  }
  for (const std::int32_t id : ids) QueueRecorderTask(tkSynchronise, id);
}

void TRecorders::RequestApplyItems(std::int32_t RecorderID) { QueueRecorderTask(tkApplyItems, RecorderID); }

// A positive Target names one recorder, and an unknown one yields no task. Zero or less means
// every active recorder, each with a task and a recording of its own. Force comes from the caller,
// while the other tasks here set it to true.
void TRecorders::QueueRemindEvent(const TTVDat& Cast, std::int32_t Target, std::int32_t LeftOut, bool Force) {
  std::vector<std::int32_t> targets;
  if (Target > 0) {
    if (FindRecorder(Target) != nullptr) targets.push_back(Target);
  } else {
    TCriticalSectionGuard guard(lists_.TaskLock);
    for (const TRecorder* recorder : lists_.ActiveRecorders) targets.push_back(recorder->RecorderID);
  }
  for (const std::int32_t id : targets) {
    auto task = std::make_unique<TRecTask>();
    task->Kind = tkRemindEvent;
    task->Force = Force;
    task->RecorderID = LeftOut;
    task->Rec = std::make_unique<TRec>();
    task->Rec->RecorderId = id;
    task->Rec->Start = Cast.Start;
    task->Rec->Stop = Cast.GetEndTime();
    task->Rec->Name = Cast.Title;
    task->Rec->Cast->Assign(&Cast);
    QueueTask(std::move(task));
  }
}

}  // namespace qv
