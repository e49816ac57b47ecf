#pragma once
// The fake's scheduler and its list of tasks, both working on the shared task file: the list
// is live, so its count and items follow every change, also by other processes.
//
// Adding checks the task as the software does: a negative duration starts after it stops, a
// start before the clock's UTC time has passed, and a task that overlaps one of the same device
// type clashes with it.
#include "platform/com/unknown.h"

namespace qv {

HRESULT CreateScheduler(REFIID riid, void** object);

}  // namespace qv
