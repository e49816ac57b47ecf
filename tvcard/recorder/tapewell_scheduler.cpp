/*
 * Carries out a parsed request on the TV-card software's COM objects. An add fills a new task
 * property by property and hands it to the scheduler; a delete walks the scheduler's task list and
 * removes the matches. Both use the channel table to turn the KANUM into a channel id and a device
 * type. Check and CreateObject throw on a failed call and Guarded catches that at the top, so the
 * steps between need no error paths of their own.
 */
#include "tvcard/recorder/tapewell_scheduler.h"

#include <algorithm>
#include <cstdio>

#include "platform/com/activation.h"
#include "platform/com/bstr.h"
#include "platform/com/com_ptr.h"
#include "tvcard/recorder/capture_path.h"
#include "tvcard/recorder/debug_message.h"
#include "tvcard/recorder/scheduler_interfaces.h"
#include "tvcard/recorder/tapewell_exit_codes.h"

namespace qv {
namespace {

// A failed call on the TV-card software ends the run with the failure code.
struct ESchedulerCallFailed {
  HRESULT code;
};

void Check(HRESULT hr) {
  if (FAILED(hr)) throw ESchedulerCallFailed{hr};
}

// T::iid is the interface asked for, so the pointer that comes back fits the TComPtr<T> it is
// stored in.
template <class T>
TComPtr<T> CreateObject(const char* progId) {
  CLSID clsid;
  TComPtr<T> object;
  HRESULT hr = CLSIDFromProgID(progId, &clsid);
  if (SUCCEEDED(hr)) {
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, T::iid,
                          object.PutVoid());
  }
  // One test serves both steps: if the ProgID lookup failed, nothing was created and hr still
  // holds the lookup's error.
  if (FAILED(hr)) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
    DebugMessage(std::string(progId) + ": the object cannot be created (" + code + ")!");
    throw ESchedulerCallFailed{hr};
  }
  return object;
}

void PutText(IRecordingtask& task, HRESULT (IRecordingtask::*put)(BSTR), const std::string& text) {
  // The named local keeps the string alive until the call has returned.
  const TBStr value(text);
  Check((task.*put)(value.Get()));
}

const TChannelTableEntry* FindKanum(const CChannelTable& translation, const std::string& kanum) {
  const TChannelTableEntry* entry = translation.Find(kanum);
  if (entry == nullptr) DebugMessage("TranslationList: kanum not in channels.dat!");
  return entry;
}

// The message is chosen by the raw result and the exit code by SchedulerExitCode: an overlap is
// result 1 and returns 6.
int AddResultCode(LONG result) {
  switch (result) {
    case SchedulerDone: break;
    case SchedulerTimeOverlap:
      DebugMessage(
          "Fehler: Die Aufnahme \xC3\xBC"
          "berschneidet sich mit einer bereist exisitierenden Aufnahme.");
      break;
    case SchedulerStartPassed: DebugMessage("Fehler: Die Sendung ist bereits gelaufen."); break;
    case SchedulerStartAfterStop: DebugMessage("Fehler: Start/Stop-Zeit Konflikt."); break;
    default: DebugMessage("Interner Fehler: " + std::to_string(result));
  }
  return SchedulerExitCode(result);
}

int Add(const TTapewellRequest& request, const CChannelTable& translation, const NameList& names) {
  // The task comes before the KANUM lookup, so if the object cannot be created the run ends with
  // TapewellFailure even for an unknown KANUM.
  const auto task = CreateObject<IRecordingtask>(RecordingtaskProgId);
  PutText(*task.Get(), &IRecordingtask::put_title, request.Title);
  Check(task->put_startTime(request.Start));
  Check(task->put_duration(request.Duration));
  const TChannelTableEntry* entry = FindKanum(translation, request.Kanum);
  if (entry == nullptr) return TapewellUnknownKanum;
  Check(task->put_Channel(entry->ChannelId));
  PutText(*task.Get(), &IRecordingtask::put_ChannelName, names.Name(entry->ChannelId));
  const std::optional<std::string> folder = FindCapturePath(entry->DeviceType);
  if (!folder) {
    DebugMessage("Unable to determine the capture path for the given product id!");
    return TapewellNoCapturePath;
  }
  // Only the file name has its slashes replaced; put_title above received the title unchanged.
  PutText(*task.Get(), &IRecordingtask::put_filename, RecordingFileName(*folder, request.Title));
  Check(task->put_Priority(0));
  Check(task->put_Repeat(0));
  Check(task->put_VisionID(entry->DeviceType));

  // The scheduler is created once the task is complete, so the early returns above leave its list
  // untouched.
  const auto scheduler = CreateObject<IScheduler>(SchedulerProgId);
  LONG result = 0;
  Check(scheduler->AddTask(task.Get(), &result));
  return AddResultCode(result);
}

int Delete(const TTapewellRequest& request, const CChannelTable& translation) {
  const auto scheduler = CreateObject<IScheduler>(SchedulerProgId);
  TComPtr<IRecordingtasks> tasks;
  Check(scheduler->GetRecordingtasks(tasks.Put()));
  LONG count = 0;
  // The count is read again on each round because a removal may shrink the list. With three tasks
  // of which the first two match, a live list is read at index 0, 0, 0 and a copy at 0, 1, 2.
  for (LONG i = 0;;) {
    Check(tasks->get_Count(&count));
    if (i >= count) break;
    TComPtr<IRecordingtask> task;
    Check(tasks->get_Item(i, task.Put()));
    DATE start = 0;
    LONG channelId = 0, deviceType = 0;
    Check(task->get_startTime(&start));
    Check(task->get_Channel(&channelId));
    Check(task->get_VisionID(&deviceType));
    const TChannelTableEntry* entry = FindKanum(translation, request.Kanum);
    if (entry == nullptr) return TapewellUnknownKanum;
    // All three must agree, and the start is compared as an exact double, without tolerance.
    if (start != request.Start || channelId != entry->ChannelId || deviceType != entry->DeviceType) {
      ++i;
      continue;
    }
    LONG id = 0, result = 0;
    Check(task->get_Id(&id));
    Check(scheduler->RemoveTask(id, &result));
    // The first refused removal ends the run; tasks removed before it stay removed.
    if (result != SchedulerDone) {
      DebugMessage("Internal error: " + std::to_string(result));
      return SchedulerExitCode(result);
    }
    // On a live list the next task has moved into this index; on a copy it has not.
    LONG left = 0;
    Check(tasks->get_Count(&left));
    if (left >= count) ++i;
  }
  // Finding no matching task counts as success too.
  return TapewellSuccess;
}

// Runs a request, turning a failed call on the TV-card software into the failure code.
template <class TRequest>
int Guarded(const TRequest& request) {
  try {
    return request();
  } catch (const ESchedulerCallFailed&) {
    return TapewellFailure;
  }
}

}  // namespace

std::string RecordingFileName(const std::string& captureFolder, const std::string& title) {
  std::string name = title;
  // Both kinds of slash would otherwise be taken as folder separators: the title "News/Sport" is
  // recorded as News_Sport.mpg directly in the capture folder.
  std::ranges::replace(name, '/', '_');
  std::ranges::replace(name, '\\', '_');
  return captureFolder + "/" + name + ".mpg";
}

int AddRecording(const TTapewellRequest& request, const CChannelTable& translation,
                 const NameList& names) {
  return Guarded([&] { return Add(request, translation, names); });
}

int DeleteRecordings(const TTapewellRequest& request, const CChannelTable& translation) {
  return Guarded([&] { return Delete(request, translation); });
}

}  // namespace qv
