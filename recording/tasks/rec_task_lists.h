#pragma once
// What the recorder manager and its task thread share: the task lists, the recorder lists and
// the flags that pass between them. TaskLock guards every list here and the recorders' line
// lists, on both threads and for windows that walk the active or selectable recorders. It is
// taken last, after any lock of the user's marks and the broadcast look-up, and it is never held
// across a recorder call, a dialog or an event.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/threads.h"
#include "recording/recorders/recorder.h"
#include "recording/tasks/rec_task.h"

namespace qv {

using TRecTaskList = std::vector<std::unique_ptr<TRecTask>>;
using TSelectableRecorder = std::pair<std::string, TRecorder*>;

struct TRecTaskLists {
  TCriticalSection TaskLock;
  TRecTaskList TaskQueue;
  TRecTaskList FinishedTasks;
  // Failed tasks, still in TaskQueue, whose retry state the main thread copies to the user.
  std::vector<TRecTask*> RetryTasks;
  // Every recorder of the interface folders; changes only before the task thread starts.
  std::vector<std::unique_ptr<TRecorder>> Recorders;
  // The switched-on recorders in priority order; the first is the primary one.
  std::vector<TRecorder*> ActiveRecorders;
  std::vector<TSelectableRecorder> SelectableRecorders;
  // Initialised recorders whose window the main thread still has to create.
  std::vector<TRecorder*> WindowPending;

  std::atomic<bool> InitPassRequested = false;
  std::atomic<bool> RecordersChanged = false;
  // Above 0 while a recorder is initialised or shut down.
  std::atomic<int> InitCounter = 0;

  // Under TaskLock.
  TRecorder* FindActive(std::int32_t RecorderID) const;
  TRecorder* FindListed(std::int32_t RecorderID) const;
  bool IsActive(const TRecorder* Recorder) const;
  void RemoveSelectable(const TRecorder* Recorder);
  // A queued task holds a copy of the recording with this Id.
  bool QueueHoldsRecord(std::int32_t Id) const;
};

}  // namespace qv
