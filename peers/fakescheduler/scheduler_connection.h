#pragma once
// The fake's connection object: its connection point for the scheduler's events fires
// DISPID_RecordingsChanged on a watcher thread of its own whenever the task file changes, by
// this process or another.
#include "platform/com/unknown.h"

namespace qv {

HRESULT CreateSchedulerConnection(REFIID riid, void** object);

}  // namespace qv
