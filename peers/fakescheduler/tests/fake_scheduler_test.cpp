/*
 * Runs the scheduler library through COM activation and checks both what its objects answer and
 * what they leave in the task file. Calls go by table slot as well as by name, so the layout of
 * the interfaces is tested along with their properties. The fixture moves the registry and the
 * task file into a temporary folder before anything is registered. The tests then look at the file
 * with the task store's own functions, or change it from a child process.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>

#include "peers/fakescheduler/task_store.h"
#include "platform/com/activation.h"
#include "platform/com/apartment.h"
#include "platform/com/enum_variant.h"
#include "platform/com/events.h"
#include "platform/com/late_binding.h"
#include "platform/com/registration.h"
#include "platform/core/clock.h"
#include "platform/core/registry.h"
#include "platform/core/tests/child_processes.h"
#include "platform/core/tests/scoped_environment.h"
#include "platform/core/tests/temp_folder.h"
#include "tvcard/recorder/scheduler_interfaces.h"

namespace qv {
namespace {

using ::testing::ElementsAre;
using ::testing::Field;

// For dates that exist only: the result is dereferenced unchecked.
double Date(WORD year, WORD month, WORD day, WORD hour, WORD minute) {
  return *SchedulerDate(year, month, day, hour, minute);
}

// The function at `slot` of the object's table, called with `arguments`.
template <class... TArgs>
HRESULT CallSlot(IUnknown* object, int slot, TArgs... arguments) {
  // A COM object starts with the pointer to its function table. Slots 0 to 2 are IUnknown's and 3
  // to 6 IDispatch's, so an interface's own methods start at 7.
  auto* const* table = *reinterpret_cast<void* const* const*>(object);
  // The function's type is built from the arguments as passed, so they must have exactly the types
  // of the slot. That is why the numbers are written LONG{...}.
  return reinterpret_cast<HRESULT (*)(IUnknown*, TArgs...)>(table[slot])(object, arguments...);
}

class FakeSchedulerTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Has to come before the registration, which would otherwise be written to the registry of the
    // user running the test.
    env_.Set("QUORVANE_REGISTRY_ROOT", folder_.Path() + "/registry");
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ASSERT_EQ(RegisterServerLibrary(QV_FAKESCHEDULER, TRegistrationScope::PerUser, true), S_OK);
    TRegistry reg;
    // Creates the key, which Script() later opens without creating it.
    ASSERT_TRUE(reg.OpenKey(FakeSchedulerKeyPath, true));
    reg.WriteString("Task file", taskFile_);
  }
  void TearDown() override {
    // The objects of a test are locals of its body and already released by now, so the library can
    // be unloaded before the apartment ends.
    CoFreeUnusedLibraries();
    CoUninitialize();
  }

  // A failure is recorded but does not end the test; the result is then null, which callers must
  // check before they use a slot.
  template <class T>
  TComPtr<T> Create(const char* progId) {
    CLSID clsid;
    EXPECT_EQ(CLSIDFromProgID(progId, &clsid), S_OK);
    TComPtr<T> object;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, T::iid,
                               object.PutVoid()),
              S_OK);
    return object;
  }
  static void Script(const char* name, std::int32_t result) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(FakeSchedulerKeyPath, false));
    reg.WriteInteger(name, result);
  }

  // Must stay the first member: taskFile_ is built from its path, and it is destroyed last.
  TempFolder folder_;
  ScopedEnvironment env_;
  const std::string taskFile_ = folder_.Path() + "/tasks/scheduler.txt";
};

// Sets the properties by slot and reads them by name, then goes the other way for the duration.
// Where both slots are used, the getter sits just before its setter, as 9 and 10 for the start.
TEST_F(FakeSchedulerTest, TaskSlotsAndNamesReachTheSameProperties) {
  const auto task = Create<IRecordingtask>(RecordingtaskProgId);
  ASSERT_TRUE(task);
  const TBStr title("Tatort"), name("Das Erste"), file("/srv/capture/Tatort.mpg");
  const double start = Date(2048, 12, 19, 20, 15);
  ASSERT_EQ(CallSlot(task.Get(), 18, title.Get()), S_OK);
  ASSERT_EQ(CallSlot(task.Get(), 10, start), S_OK);
  ASSERT_EQ(CallSlot(task.Get(), 12, LONG{5400}), S_OK);
  ASSERT_EQ(CallSlot(task.Get(), 8, LONG{42}), S_OK);
  ASSERT_EQ(CallSlot(task.Get(), 50, name.Get()), S_OK);
  ASSERT_EQ(CallSlot(task.Get(), 14, file.Get()), S_OK);
  ASSERT_EQ(CallSlot(task.Get(), 16, LONG{7}), S_OK);
  ASSERT_EQ(CallSlot(task.Get(), 20, LONG{8}), S_OK);
  ASSERT_EQ(CallSlot(task.Get(), 48, LONG{11}), S_OK);

  const TAutoObject byName(TComPtr<IDispatch>(task.Get()));
  EXPECT_EQ(byName.Read("title").ToString(), "Tatort");
  EXPECT_EQ(byName.Read("startTime").ToDate(), start);
  EXPECT_EQ(byName.Read("duration").ToInt(), 5400);
  EXPECT_EQ(byName.Read("Channel").ToInt(), 42);
  EXPECT_EQ(byName.Read("ChannelName").ToString(), "Das Erste");
  EXPECT_EQ(byName.Read("filename").ToString(), "/srv/capture/Tatort.mpg");
  EXPECT_EQ(byName.Read("Repeat").ToInt(), 7);
  EXPECT_EQ(byName.Read("Priority").ToInt(), 8);
  EXPECT_EQ(byName.Read("VisionID").ToInt(), 11);
  // A task that no scheduler has added has Id 0, and its Id cannot be written by name.
  EXPECT_EQ(byName.Read("Id").ToInt(), 0);
  EXPECT_THROW(byName.Write("Id", TVariant(3)), EOleSysError);

  // Given as text on purpose: the property has to convert it to the number 60, read back by slot
  // below.
  byName.Write("duration", TVariant("60"));
  DATE readStart = 0;
  // The id starts at -1 so that a getter that leaves it untouched is not taken for one that
  // answers 0.
  LONG channel = 0, deviceType = 0, duration = 0, id = -1;
  ASSERT_EQ(CallSlot(task.Get(), 9, &readStart), S_OK);
  ASSERT_EQ(CallSlot(task.Get(), 7, &channel), S_OK);
  ASSERT_EQ(CallSlot(task.Get(), 47, &deviceType), S_OK);
  ASSERT_EQ(CallSlot(task.Get(), 11, &duration), S_OK);
  ASSERT_EQ(CallSlot(task.Get(), 26, &id), S_OK);
  EXPECT_EQ(readStart, start);
  EXPECT_EQ(channel, 42);
  EXPECT_EQ(deviceType, 11);
  EXPECT_EQ(duration, 60);
  EXPECT_EQ(id, 0);
}

TEST_F(FakeSchedulerTest, AddsListsAndRemovesInTheSharedFileOnALiveList) {
  const auto scheduler = Create<IScheduler>(SchedulerProgId);
  ASSERT_TRUE(scheduler);
  // Fetched while the list is still empty; the count of 3 read from it further down shows that it
  // follows the file.
  TComPtr<IRecordingtasks> tasks;
  ASSERT_EQ(CallSlot(scheduler.Get(), 11, tasks.Put()), S_OK);

  const auto task = Create<IRecordingtask>(RecordingtaskProgId);
  const TAutoObject taskByName(TComPtr<IDispatch>(task.Get()));
  taskByName.Write("title", TVariant("Nachrichten"));
  taskByName.Write("startTime", TVariant::Date(Date(2048, 12, 19, 20, 0)));
  taskByName.Write("duration", TVariant(900));
  taskByName.Write("VisionID", TVariant(4));
  struct Case {
    const char* name;
    double start;
    std::int32_t duration;
    std::int32_t deviceType;
    LONG result;
  };
  // The order matters, as later cases meet the tasks added before them. The first runs from 20:00
  // for 900 s, to 20:15, so 20:10 on device 4 overlaps, while 20:15 on device 4 does not: the end
  // is not part of the task. The year 2048 keeps the starts ahead of the clock. The last case
  // starts 1/1440 of a day ago, one minute, and is refused although it would still be running.
  const Case cases[] = {
      {"added", Date(2048, 12, 19, 20, 0), 900, 4, SchedulerDone},
      {"overlap on the same device", Date(2048, 12, 19, 20, 10), 600, 4, SchedulerTimeOverlap},
      {"another device", Date(2048, 12, 19, 20, 10), 600, 11, SchedulerDone},
      {"right after", Date(2048, 12, 19, 20, 15), 60, 4, SchedulerDone},
      {"negative duration", Date(2048, 12, 20, 9, 0), -5, 4, SchedulerStartAfterStop},
      {"start passed", Date(2008, 12, 20, 9, 0), 900, 4, SchedulerStartPassed},
      {"started a minute ago", NowUtc() - 1.0 / 1440, 900, 4, SchedulerStartPassed},
  };
  // One task object is rewritten for every case, so the scheduler has to store copies of its
  // values.
  for (const Case& c : cases) {
    taskByName.Write("startTime", TVariant::Date(c.start));
    taskByName.Write("duration", TVariant(c.duration));
    taskByName.Write("VisionID", TVariant(c.deviceType));
    LONG result = -1;
    ASSERT_EQ(CallSlot(scheduler.Get(), 7, static_cast<IRecordingtask*>(task.Get()), &result), S_OK);
    EXPECT_EQ(result, c.result) << c.name;
  }
  // The four refused cases use up no Id.
  EXPECT_THAT(LoadSchedulerTasks(taskFile_),
              ElementsAre(Field(&TSchedulerTask::Id, 1), Field(&TSchedulerTask::Id, 2),
                          Field(&TSchedulerTask::Id, 3)));
  LONG count = 0;
  ASSERT_EQ(CallSlot(tasks.Get(), 9, &count), S_OK);
  EXPECT_EQ(count, 3);
  IRecordingtask* item = nullptr;
  // Positions count from 0, so this is the second task added, the one on device 11.
  ASSERT_EQ(CallSlot(tasks.Get(), 8, LONG{1}, &item), S_OK);
  // Takes over the reference that the call handed out, without adding another.
  const TComPtr<IRecordingtask> second = TComPtr<IRecordingtask>::Attach(item);
  LONG deviceType = 0;
  ASSERT_EQ(second->get_VisionID(&deviceType), S_OK);
  EXPECT_EQ(deviceType, 11);

  // By name, as the main program reads the list; each call sees the file as it is now.
  const TAutoObject byName(TComPtr<IDispatch>(scheduler.Get()));
  const TAutoObject list = byName.Object("GetRecordingtasks");
  EXPECT_EQ(list.Read("Count").ToInt(), 3);
  EXPECT_EQ(list.Object("Item", {TVariant(0)}).Read("title").ToString(), "Nachrichten");
  EXPECT_EQ(byName.Call("RemoveTask", {TVariant(1)}).ToInt(), SchedulerDone);
  // The Id went with the first removal, so the same call now finds no task.
  EXPECT_EQ(byName.Call("RemoveTask", {TVariant(1)}).ToInt(), SchedulerInvalidTaskId);
  EXPECT_EQ(list.Read("Count").ToInt(), 2);
  // Positions move up after a removal but Ids stay: position 0 now holds Id 2.
  EXPECT_EQ(list.Object("Item", {TVariant(0)}).Read("Id").ToInt(), 2);
  // Two tasks are left at positions 0 and 1, so 2 is just past the end.
  EXPECT_THROW(list.Read("Item", {TVariant(2)}), EOleSysError);
  TComPtr<IUnknown> enumerator;
  ASSERT_EQ(CallSlot(tasks.Get(), 7, enumerator.Put()), S_OK);
  TVariant items[3];
  ULONG fetched = 0;
  // Three are asked for and two delivered, which Next reports with S_FALSE.
  EXPECT_EQ(enumerator.As<IEnumVARIANT>()->Next(3, items, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 2u);
  EXPECT_EQ(TAutoObject(items[1]).Read("VisionID").ToInt(), 4);

  // Scripted results are answered instead of the work.
  Script("Add result", SchedulerStartPassed);
  Script("Remove result", SchedulerNotImplemented);
  taskByName.Write("startTime", TVariant::Date(Date(2009, 1, 1, 0, 0)));
  EXPECT_EQ(byName.Call("AddTask", {TVariant(static_cast<IDispatch*>(task.Get()))}).ToInt(),
            SchedulerStartPassed);
  EXPECT_EQ(byName.Call("RemoveTask", {TVariant(2)}).ToInt(), SchedulerNotImplemented);
  // Task 2 exists and could have been removed; both tasks are still there because the scripted
  // result replaced the work.
  EXPECT_EQ(LoadSchedulerTasks(taskFile_).size(), 2u);
  LONG result = 0;
  // A null task is answered before the scripted "Add result", which is still set. The call itself
  // succeeds and the refusal is in the result.
  EXPECT_EQ(scheduler->AddTask(nullptr, &result), S_OK);
  EXPECT_EQ(result, SchedulerInvalidPointer);
}

TEST_F(FakeSchedulerTest, TaskFileKeepsEveryFieldAndSkipsLinesThatDoNotRead) {
  // The title holds each character that the file escapes, and the name one outside ASCII, which is
  // stored unescaped.
  const TSchedulerTask task{
      7, "A\tB\\C\r\nD", Date(2010, 2, 3, 4, 5), 60, -3, "Kan\xC3\xA4l", "/x/y.mpg", 1, 2, 18};
  // Saved twice, since the store itself does not insist on distinct Ids.
  ASSERT_TRUE(SaveSchedulerTasks(taskFile_, {task, task}));
  std::string text = ReadWholeFileText(taskFile_);
  EXPECT_EQ(text.substr(0, text.find('\n')),
            "id=7\tstart=2010-02-03 04:05:00\tduration=60\tchannel=-3\tdevice=18\trepeat=1\t"
            "priority=2\ttitle=A\\tB\\\\C\\r\\nD\tchannelname=Kan\xC3\xA4l\tfile=/x/y.mpg");
  // Put between the two good lines to show that the one after a bad line is still read.
  text.insert(text.find('\n') + 1, "id=x\tstart=2010-02-03 04:05:00\n");
  // Written directly, because SaveSchedulerTasks cannot produce such a line.
  std::FILE* file = std::fopen(taskFile_.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
  EXPECT_THAT(LoadSchedulerTasks(taskFile_), ElementsAre(task, task));
  EXPECT_TRUE(LoadSchedulerTasks(folder_.Path() + "/none.txt").empty());
}

TEST_F(FakeSchedulerTest, ConnectionPointTellsOfChangesMadeByAnotherProcess) {
  TComPtr<IUnknown> connection;
  ASSERT_EQ(CoCreateInstance(CLSID_CoSchedulerConnection, nullptr, CLSCTX_INPROC_SERVER,
                             IID_IUnknown, connection.PutVoid()),
            S_OK);
  EXPECT_TRUE(connection.As<ISchedulerConnection>());
  // Atomic because the sink runs on whichever thread fires the event, while the test reads the
  // count on its own.
  std::atomic<int> changes = 0;
  TComPtr<IDispatch> sink;
  ASSERT_EQ(CreateEventSink(DIID_ISchedulerEvents,
                            [&](DISPID event, const std::vector<TVariant>&) {
                              if (event == DISPID_RecordingsChanged) ++changes;
                            },
                            TEventDelivery::OnFiringThread, sink.Put()),
            S_OK);
  DWORD cookie = 0;
  ASSERT_EQ(ConnectEvents(connection.Get(), DIID_ISchedulerEvents, sink.Get(), &cookie), S_OK);

  StartGate gate;
  const std::string path = taskFile_;
  // The sink is connected before the child may change the file, so the change cannot slip by
  // unseen. The child reports through its exit code.
  const pid_t child = gate.Start([&] {
    return ChangeSchedulerTasks(path, [](std::vector<TSchedulerTask>& tasks) {
      tasks.push_back({});
      return true;
    });
  });
  gate.Open();
  EXPECT_EQ(ExitCode(child), 0);
  // Waits for at least one event and not for an exact number.
  EXPECT_TRUE(WaitUntil([&] { return changes > 0; }));

  ASSERT_EQ(DisconnectEvents(connection.Get(), DIID_ISchedulerEvents, cookie), S_OK);
  const int seen = changes;
  ASSERT_TRUE(SaveSchedulerTasks(taskFile_, {}));
  // That no event comes can only be checked over a span of time; this gives a late one the chance
  // to show.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(changes, seen);
}

}  // namespace
}  // namespace qv
