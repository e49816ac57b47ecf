/*
 * Searches the lists that both threads use. No method here takes TaskLock, so the caller must hold
 * it, and the returned pointers stay owned by Recorders.
 */
#include "recording/tasks/rec_task_lists.h"

#include <algorithm>

namespace qv {

TRecorder* TRecTaskLists::FindActive(std::int32_t RecorderID) const {
  const auto found = std::find_if(ActiveRecorders.begin(), ActiveRecorders.end(),
                                  [&](const TRecorder* each) { return each->RecorderID == RecorderID; });
  return found == ActiveRecorders.end() ? nullptr : *found;
}

TRecorder* TRecTaskLists::FindListed(std::int32_t RecorderID) const {
  // Searched from the back: if two recorders share an id, the one listed last is found, whereas
  // FindActive takes the first.
  for (auto each = Recorders.rbegin(); each != Recorders.rend(); ++each) {
    if ((*each)->RecorderID == RecorderID) return each->get();
  }
  return nullptr;
}

bool TRecTaskLists::IsActive(const TRecorder* Recorder) const {
  return std::find(ActiveRecorders.begin(), ActiveRecorders.end(), Recorder) != ActiveRecorders.end();
}

void TRecTaskLists::RemoveSelectable(const TRecorder* Recorder) {
  std::erase_if(SelectableRecorders, [&](const TSelectableRecorder& each) { return each.second == Recorder; });
}

bool TRecTaskLists::QueueHoldsRecord(std::int32_t Id) const {
  // Tasks such as tkSynchronise can have no Rec, hence the null check.
  return std::any_of(TaskQueue.begin(), TaskQueue.end(),
                     [&](const auto& task) { return task->Rec && task->Rec->Id == Id; });
}

}  // namespace qv
