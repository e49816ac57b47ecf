#pragma once
// The fake's recording task object: its properties are one TSchedulerTask.
#include "peers/fakescheduler/task_store.h"
#include "platform/com/com_ptr.h"
#include "tvcard/recorder/scheduler_interfaces.h"

namespace qv {

// The creatable task, empty.
HRESULT CreateRecordingtask(REFIID riid, void** object);
// A task object holding a copy of `task`, with one reference.
TComPtr<IRecordingtask> MakeRecordingtask(const TSchedulerTask& task = {});
// The properties of any task object through its slots; false when one cannot be read.
bool ReadRecordingtask(IRecordingtask& object, TSchedulerTask& task);

}  // namespace qv
