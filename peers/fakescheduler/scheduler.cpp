/*
 * Answers the scheduler's calls from a task file instead of from memory. The scheduler and list
 * objects have no fields of their own, so each call loads or changes the file and all objects see
 * the same tasks. AddTask copies the client's object into a record, lets a scripted result
 * override the outcome, then checks and appends the record in one change of the file. Refusals by
 * these checks are reported as a number in `result`, separate from the HRESULT. Calls by name
 * reach the same methods through the dispatch tables.
 */
#include "peers/fakescheduler/scheduler.h"

#include <algorithm>

#include "peers/fakescheduler/recording_task.h"
#include "peers/fakescheduler/task_store.h"
#include "platform/com/dispatch_table.h"
#include "platform/com/enum_variant.h"
#include "platform/com/server_module.h"
#include "platform/core/clock.h"

namespace qv {
namespace {

// A DATE counts days while Duration counts seconds, so durations are divided by this before being
// added to a start.
constexpr double SecondsPerDay = 86400.0;

// Both comparisons are strict, so tasks that only touch do not clash. A task starting at 10.0 for
// 43200 seconds ends at 10.5: one of the same device type starting at 10.5 is free, one starting
// at 10.25 overlaps. Tasks of different device types never clash.
bool Overlap(const TSchedulerTask& a, const TSchedulerTask& b) {
  return a.DeviceType == b.DeviceType && a.Start < b.Start + b.Duration / SecondsPerDay &&
         b.Start < a.Start + a.Duration / SecondsPerDay;
}

// The first failing check decides: a task that has already started and also overlaps another gets
// SchedulerStartPassed. A duration of 0 and a start equal to the current time pass the first two
// checks.
LONG AddResult(const TSchedulerTask& task, const std::vector<TSchedulerTask>& tasks) {
  if (task.Duration < 0) return SchedulerStartAfterStop;
  // The start is UTC, as the software keeps it.
  if (task.Start < NowUtc()) return SchedulerStartPassed;
  const bool clashes =
      std::ranges::any_of(tasks, [&](const TSchedulerTask& other) { return Overlap(task, other); });
  return clashes ? SchedulerTimeOverlap : SchedulerDone;
}

// Since each call reads the file anew, an index valid at get_Count can be out of range by
// get_Item. The enumerator, in contrast, is filled once and keeps the tasks of that moment.
class TRecordingtasks final : public TComObject<TDualImpl<IRecordingtasks>> {
public:
  HRESULT get__NewEnum(IUnknown** enumerator) override {
    if (enumerator == nullptr) return E_POINTER;
    std::vector<TVariant> items;
    for (const TSchedulerTask& task : LoadSchedulerTasks(SchedulerTaskFile())) {
      // The temporary pointer is gone after this statement, so the task lives on only through the
      // variant's own reference.
      items.emplace_back(static_cast<IDispatch*>(MakeRecordingtask(task).Get()));
    }
    return CreateEnumVariant(Identity(), std::move(items),
                             reinterpret_cast<IEnumVARIANT**>(enumerator));
  }
  HRESULT get_Item(LONG index, IRecordingtask** task) override {
    if (task == nullptr) return E_POINTER;
    *task = nullptr;
    const std::vector<TSchedulerTask> tasks = LoadSchedulerTasks(SchedulerTaskFile());
    // Indexes start at 0: with three tasks 0 to 2 are valid, and 3 gives DISP_E_BADINDEX with a
    // null task.
    if (index < 0 || static_cast<std::size_t>(index) >= tasks.size()) return DISP_E_BADINDEX;
    *task = MakeRecordingtask(tasks[static_cast<std::size_t>(index)]).Detach();
    return S_OK;
  }
  HRESULT get_Count(LONG* count) override {
    if (count == nullptr) return E_POINTER;
    *count = static_cast<LONG>(LoadSchedulerTasks(SchedulerTaskFile()).size());
    return S_OK;
  }

protected:
  const TDispatchTable<IRecordingtasks>& DispatchTable() const override {
    static const TDispatchTable<IRecordingtasks> table{
        {"_NewEnum", DISPID_NEWENUM, DISPATCH_PROPERTYGET | DISPATCH_METHOD, {},
         [](IRecordingtasks& self, TInvokeArgs& args) {
           return args.ReturnOf(self, &IRecordingtasks::get__NewEnum, VT_UNKNOWN);
         }},
        {"Item", DISPID_VALUE, DISPATCH_PROPERTYGET | DISPATCH_METHOD, {"Index"},
         [](IRecordingtasks& self, TInvokeArgs& args) {
           IRecordingtask* task = nullptr;
           const HRESULT hr = self.get_Item(args.Long(0), &task);
           if (SUCCEEDED(hr)) args.Return(TVariant(static_cast<IDispatch*>(task)));
           // Drops the reference that get_Item handed over; the returned variant relies on its
           // own. After a failure the pointer is still null.
           if (task) task->Release();
           return hr;
         }},
        {"Count", 1, DISPATCH_PROPERTYGET, {},
         [](IRecordingtasks& self, TInvokeArgs& args) {
           return args.ReturnOf(self, &IRecordingtasks::get_Count, VT_I4);
         }},
    };
    return table;
  }
};

class TScheduler final : public TComObject<TDualImpl<IScheduler>> {
public:
  HRESULT AddTask(IRecordingtask* object, LONG* result) override {
    if (result == nullptr) return E_POINTER;
    *result = SchedulerInvalidPointer;
    // `result` already holds SchedulerInvalidPointer here, so a null task is a refusal with S_OK,
    // not a failed call.
    if (object == nullptr) return S_OK;
    TSchedulerTask task;
    if (!ReadRecordingtask(*object, task)) {
      *result = SchedulerInvalidTask;
      return S_OK;
    }
    // Any scripted code but SchedulerDone ends the call before the file is touched. It comes after
    // the reading, so an unreadable task gives SchedulerInvalidTask whatever the script says.
    if ((*result = ScriptedSchedulerResult("Add result")) != SchedulerDone) return S_OK;
    const bool saved = ChangeSchedulerTasks(SchedulerTaskFile(), [&](std::vector<TSchedulerTask>& tasks) {
      *result = AddResult(task, tasks);
      if (*result != SchedulerDone) return false;
      // The new id is one above the highest in the list: 1, 2 and 5 lead to 6, an empty list to 1.
      // Once the task with the highest id is removed, that id can be given again.
      std::int32_t last = 0;
      for (const TSchedulerTask& other : tasks) last = std::max(last, other.Id);
      task.Id = last + 1;
      tasks.push_back(task);
      return true;
    });
    return saved ? S_OK : E_FAIL;
  }
  HRESULT RemoveTask(LONG id, LONG* result) override {
    if (result == nullptr) return E_POINTER;
    if ((*result = ScriptedSchedulerResult("Remove result")) != SchedulerDone) return S_OK;
    const bool saved = ChangeSchedulerTasks(SchedulerTaskFile(), [&](std::vector<TSchedulerTask>& tasks) {
      // An id that no task has leaves the list as it was and reports SchedulerInvalidTaskId.
      const auto removed = std::erase_if(tasks, [id](const TSchedulerTask& task) { return task.Id == id; });
      *result = removed > 0 ? SchedulerDone : SchedulerInvalidTaskId;
      return removed > 0;
    });
    return saved ? S_OK : E_FAIL;
  }
  HRESULT GetRecordingtasks(IRecordingtasks** tasks) override {
    if (tasks == nullptr) return E_POINTER;
    // A scheduler that cannot read its task file fails the call.
    if (const std::int32_t failure = ScriptedSchedulerResult("List failure"); failure != 0)
      return static_cast<HRESULT>(failure);
    *tasks = TComPtr<IRecordingtasks>(new TRecordingtasks).Detach();
    return S_OK;
  }

protected:
  const TDispatchTable<IScheduler>& DispatchTable() const override {
    static const TDispatchTable<IScheduler> table{
        {"AddTask", 1, DISPATCH_METHOD, {"Task"},
         [](IScheduler& self, TInvokeArgs& args) {
           // If this pointer ends up empty, AddTask turns it into SchedulerInvalidPointer.
           const TComPtr<IRecordingtask> task = QueryAs<IRecordingtask>(args.Get(0, VT_UNKNOWN).punkVal);
           LONG result = 0;
           const HRESULT hr = self.AddTask(task.Get(), &result);
           if (SUCCEEDED(hr)) args.Return(TVariant(static_cast<std::int32_t>(result)));
           return hr;
         }},
        {"RemoveTask", 2, DISPATCH_METHOD, {"Id"},
         [](IScheduler& self, TInvokeArgs& args) {
           LONG result = 0;
           const HRESULT hr = self.RemoveTask(args.Long(0), &result);
           if (SUCCEEDED(hr)) args.Return(TVariant(static_cast<std::int32_t>(result)));
           return hr;
         }},
        {"GetRecordingtasks", 3, DISPATCH_METHOD | DISPATCH_PROPERTYGET, {},
         [](IScheduler& self, TInvokeArgs& args) {
           return args.ReturnOf(self, &IScheduler::GetRecordingtasks, VT_DISPATCH);
         }},
    };
    return table;
  }
};

}  // namespace

HRESULT CreateScheduler(REFIID riid, void** object) {
  return CreateServerObject<TScheduler>(riid, object);
}

}  // namespace qv
