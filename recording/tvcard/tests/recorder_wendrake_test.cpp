// The TV-card recorder on its own: the built Tapewell plans and deletes through the fake
// scheduler, the recorder reads the tasks back and maps their channels by channels.dat.
#include "recording/tvcard/recorder_wendrake.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/core/messages.h"
#include "platform/core/program_messages.h"
#include "platform/core/tests/pump_until.h"
#include "recording/tvcard/tests/wendrake_world.h"
#include "recording/tvcard/wendrake_event_sink.h"

namespace qv::test {
namespace {

// A TDateTime counts days, so 1.0 / 86400 is one second. Times less than a second apart count as
// equal, which absorbs the rounding of the conversions between local time and UTC.
bool SameTime(TDateTime a, TDateTime b) { return std::fabs(a - b) < 1.0 / 86400; }

class WendrakeRecorderTest : public ::testing::Test {
protected:
  // The scheduler is not registered here, unlike in the window's tests: a test that needs it
  // registers it itself, so that others can run without it.
  WendrakeRecorderTest() { recorder.InterfaceFolder = world.ProgramFolder(); }

  // 20:15 to 21:45 local time on a day to come.
  static TSIFI Evening(std::int32_t Kanum, const std::string& Title = "Abend Show") {
    TSIFI item;
    item.Kanum = Kanum;
    item.Title = Title;
    // The two times are 90 minutes apart, which is the 5400 seconds the planned task must show as
    // its duration.
    item.TimeStart = EncodeDate(2030, 3, 5) + EncodeTime(20, 15, 0, 0);
    item.TimeEnd = EncodeDate(2030, 3, 5) + EncodeTime(21, 45, 0, 0);
    return item;
  }

  // Code and text must both match in the same entry. Where the entry stands in the list, and what
  // else is pending, does not matter.
  bool Pending(std::int32_t Code, const std::string& Text) const {
    for (const TRecorderLine& line : recorder.PendingErrors) {
      if (line.Value == Code && line.Text == Text) return true;
    }
    return false;
  }

  TWendrakeWorld world;
  TRecorderWendrake recorder;
};

TEST_F(WendrakeRecorderTest, WithoutTheSchedulerNothingIsInitialised) {
  EXPECT_EQ(recorder.Initialize(), 281005025);
  EXPECT_FALSE(recorder.Initialized);
  EXPECT_FALSE(recorder.Ready());
  EXPECT_TRUE(Pending(281005025, "WdrkScheduler interface not available"));
  ASSERT_FALSE(recorder.ErrorLog.empty());
  EXPECT_NE(recorder.ErrorLog.back().Text.find(" failed Wendrake Systems VEXA Serie"), std::string::npos);
  EXPECT_EQ(recorder.ErrorLog.back().Value, 281005025);
  // The commands are refused with a code of their own, 281003002, instead of the one Initialize
  // returned, and no task is written.
  TSIFI item = Evening(512);
  EXPECT_EQ(recorder.AddRecord(item), 281003002);
  EXPECT_EQ(recorder.DeleteRecord(item), 281003002);
  EXPECT_EQ(recorder.EnumerateItems(), 281003002);
  EXPECT_TRUE(world.Tasks().empty());
}

TEST_F(WendrakeRecorderTest, TapewellIsLookedForAtItsPathThenInTheInterfaceFolder) {
  world.RegisterScheduler();
  // Neither place holds a Tapewell now, so the search has to go through both and fail.
  recorder.InterfaceFolder = world.folder.Path() + "/empty";
  recorder.SetTapewellPath(world.folder.Path() + "/nowhere/Tapewell.exe");
  EXPECT_EQ(recorder.Initialize(), 281005020);
  EXPECT_FALSE(recorder.Initialized);
  const std::string searched = world.folder.Path() + "/empty/Tapewell.exe";
  // After a failed search the path is the last place looked at, no longer the one that was set.
  EXPECT_EQ(recorder.TapewellPath(), searched);
  // rfind with position 0 tests for a prefix; the rest of the text, from the bracket on, is left
  // open.
  EXPECT_EQ(recorder.ErrorText().rfind("Tapewell.exe nicht gefunden, aktueller Suchpfad: " + searched + " (", 0), 0u)
      << recorder.ErrorText();
  EXPECT_TRUE(Pending(281005020, recorder.ErrorText()));

  // The same recorder is initialised again: a failed start must not block a later one, and success
  // empties the error text.
  recorder.SetTapewellPath(world.TapewellPath());
  EXPECT_EQ(recorder.Initialize(), 0);
  EXPECT_TRUE(recorder.Initialized);
  EXPECT_EQ(recorder.TapewellPath(), world.TapewellPath());
  EXPECT_EQ(recorder.ErrorText(), "");
  EXPECT_NE(recorder.ErrorLog.back().Text.find(" initialized Wendrake Systems VEXA Serie"), std::string::npos);
}

TEST_F(WendrakeRecorderTest, RecordingsArePlannedReadBackAndDeletedThroughTapewell) {
  world.RegisterScheduler();
  ASSERT_EQ(recorder.Initialize(), 0);
  TSIFI evening = Evening(512);
  ASSERT_EQ(recorder.AddRecord(evening), 0);
  const std::vector<TSchedulerTask> tasks = world.Tasks();
  ASSERT_EQ(tasks.size(), 1u);
  EXPECT_EQ(tasks[0].Title, "Abend Show");
  EXPECT_EQ(tasks[0].Duration, 5400);
  EXPECT_EQ(tasks[0].ChannelId, TWendrakeWorld::ChannelId);
  EXPECT_EQ(tasks[0].DeviceType, TWendrakeWorld::DeviceType);
  // Planned in winter time: the scheduler keeps the UTC start an hour earlier.
  EXPECT_TRUE(SameTime(tasks[0].Start, EncodeDate(2030, 3, 5) + EncodeTime(19, 15, 0, 0)))
      << DateTimeText(tasks[0].Start);

  ASSERT_EQ(recorder.EnumerateItems(), 0);
  ASSERT_TRUE(recorder.Items.has_value());
  ASSERT_EQ(recorder.Items->size(), 1u);
  const TSIFI& item = *recorder.Items->front();
  EXPECT_EQ(item.Title, "Abend Show");
  EXPECT_EQ(item.Kanum, 512);  // not 777, the later line of the same channel
  // Value1 carries the scheduler's task id, which ties the item read back to its task.
  EXPECT_EQ(item.Value1, tasks[0].Id);
  // The way back turns the scheduler's 19:15 UTC into 20:15 local time again, so planning and
  // reading must shift by the same hour.
  EXPECT_TRUE(SameTime(item.TimeStart, evening.TimeStart)) << DateTimeText(item.TimeStart);
  EXPECT_TRUE(SameTime(item.TimeEnd, evening.TimeEnd)) << DateTimeText(item.TimeEnd);
  EXPECT_TRUE(item.Extra.has_value());

  TSIFI overlapping = Evening(512, "Sport");
  EXPECT_EQ(recorder.AddRecord(overlapping), 281005045);
  EXPECT_EQ(recorder.ErrorText(), "record failed, time overlap. Other cast already planned!");
  // This item has the same times as the planned one, yet the unknown channel is reported and not
  // the overlap.
  TSIFI unknown = Evening(999);
  EXPECT_EQ(recorder.AddRecord(unknown), 281005023);
  // The scheduler refuses a broadcast that has begun by the system's clock.
  TSIFI begun = Evening(512, "Gestern");
  // Going back 3650 days from 5 March 2030 gives 7 March 2020. Start and end move together, so the
  // length stays at 90 minutes.
  begun.TimeStart -= 3650;
  begun.TimeEnd -= 3650;
  EXPECT_EQ(recorder.AddRecord(begun), 281005046);
  EXPECT_EQ(recorder.ErrorText(), "record failed, starttime has past.");

  // A title cannot end its quotes early and pass options of its own.
  TSIFI quoted = Evening(512, "Rock'n Roll' -k 60 -t 'x");
  // A day later, so that the overlap with the evening's recording does not refuse it first.
  quoted.TimeStart += 1;
  quoted.TimeEnd += 1;
  ASSERT_EQ(recorder.AddRecord(quoted), 0);
  ASSERT_EQ(world.Tasks().size(), 2u);
  // The quotes are taken out and the rest stays as plain title text. The duration is still 5400,
  // so the "-k 60" inside the title was not read as an option.
  EXPECT_EQ(world.Tasks()[1].Title, "Rockn Roll -k 60 -t x");
  EXPECT_EQ(world.Tasks()[1].Duration, 5400);
  // Deleting goes by Kanum and start. Both recordings share Kanum 512, so the start alone tells
  // them apart.
  ASSERT_EQ(recorder.DeleteRecord(quoted), 0);

  ASSERT_EQ(recorder.DeleteRecord(evening), 0);
  EXPECT_TRUE(world.Tasks().empty());
  ASSERT_EQ(recorder.EnumerateItems(), 0);
  // No tasks is a success with an empty list, not a missing list.
  EXPECT_TRUE(recorder.Items->empty());
}

TEST_F(WendrakeRecorderTest, WithoutChannelsDatTheTasksHaveNoKanum) {
  world.RegisterScheduler();
  ASSERT_EQ(recorder.Initialize(), 0);
  TSIFI evening = Evening(512);
  ASSERT_EQ(recorder.AddRecord(evening), 0);
  // The file is removed after planning, because Tapewell needs it to find the channel when a
  // recording is added.
  std::filesystem::remove(world.ProgramFolder() + "/channels.dat");
  ASSERT_EQ(recorder.EnumerateItems(), 0);
  ASSERT_EQ(recorder.Items->size(), 1u);
  // A missing table does not fail the reading: the task is still listed, with Kanum 0 for an
  // unknown channel, and the problem goes to the pending errors.
  EXPECT_EQ(recorder.Items->front()->Kanum, 0);
  EXPECT_TRUE(Pending(281005027, "Sender Zuordnungstabelle nicht gefunden. (" + world.ProgramFolder() +
                                     "/channels.dat)"));
}

TEST_F(WendrakeRecorderTest, ATapewellGoneAfterTheStartFailsTheCommand) {
  world.RegisterScheduler();
  ASSERT_EQ(recorder.Initialize(), 0);
  // The file that runs has no .exe ending. It goes after Initialize has found it, so the failure
  // comes from the call and has another code than the failed search, 281005020.
  std::filesystem::remove(world.ProgramFolder() + "/Tapewell");
  TSIFI evening = Evening(512);
  EXPECT_EQ(recorder.AddRecord(evening), 281003001);
  EXPECT_EQ(recorder.DeleteRecord(evening), 281003001);
  EXPECT_TRUE(Pending(281003001, "record call failed Abend Show"));
}

TEST_F(WendrakeRecorderTest, TheTapewellPathIsAPrivateSetting) {
  recorder.SettingsFolder = world.folder.Path() + "/settings";
  recorder.SetTapewellPath("/opt/vexa/Tapewell.exe");
  ASSERT_EQ(recorder.WriteSetup(), 0);
  std::ifstream in(recorder.SettingsFolder + "/setup.xml");
  // The extra brackets around the first iterator keep the compiler from reading this line as a
  // function declaration.
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(written.find("<private>"), std::string::npos) << written;
  EXPECT_NE(written.find("<Tapew>"), std::string::npos) << written;
  // A second recorder shares nothing with the first but the settings folder, so the path it
  // reports must come from the file.
  TRecorderWendrake again;
  again.SettingsFolder = recorder.SettingsFolder;
  ASSERT_EQ(again.ReadSetup(), 0);
  EXPECT_EQ(again.TapewellPath(), "/opt/vexa/Tapewell.exe");
}

// The scheduler's change event passes unless the recorder's own command was just made.
TEST_F(WendrakeRecorderTest, AChangeEventSoonAfterAnOwnCommandIsDropped) {
  std::int64_t nowMs = DateTimeToUnixMilliseconds(EncodeDate(2030, 3, 5) + 0.5);
  // Both clock functions read nowMs by reference, so adding to it moves the time without waiting.
  const ScopedClockOverride clock{{[&] { return nowMs; }, [&] { return nowMs; }}};
  std::vector<std::pair<WPARAM, LPARAM>> events;
  const HWND window = AllocateHWnd([&](UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_QV_RECORDEREVENT) events.emplace_back(wParam, lParam);
    return LRESULT{0};
  });
  recorder.NotifyWindow = window;
  recorder.RecorderID = WendrakeRecorderId;
  recorder.DebugInfo = true;
  // The two cases lie on either side of the 4 seconds named in the log text: 2 is dropped, 5
  // passes.
  const struct {
    int secondsAfter;
    bool passes;
    const char* logged;
  } cases[] = {
      {2, false, "debuginfo: Record changed event wendrake ignored, because request by QVR was done <4 sec. ago"},
      {5, true, "debuginfo: Record changed event wendrake"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.secondsAfter);
    events.clear();
    // The last call is set to the present test time before the clock moves on, so the second case
    // measures its own 5 seconds and not 7.
    recorder.SetLastCallTime(NowUtc());
    nowMs += c.secondsAfter * 1000;
    TRecorderMessage message{WM_QV_RECORDERCALLBACK, WendrakeRecorderId, WendrakeRecordingsChanged};
    recorder.HandleMessage(message);
    // The messages are processed before counting, so that a posted event has reached the window by
    // then.
    ProcessMessages();
    EXPECT_EQ(events.size(), c.passes ? 1u : 0u);
    if (c.passes && !events.empty()) {
      EXPECT_EQ(events[0], (std::pair<WPARAM, LPARAM>{reSynchronise, WendrakeRecorderId}));
    }
    EXPECT_EQ(recorder.ErrorLog.back().Text, c.logged);
  }
  // The window's callback refers to the local list of events, so the window is freed before that
  // list goes.
  DeallocateHWnd(window);
}

TEST_F(WendrakeRecorderTest, TheEventSinkPostsTheCallbackWhenTheTasksChange) {
  world.RegisterScheduler();
  std::vector<std::pair<WPARAM, LPARAM>> callbacks;
  const HWND window = AllocateHWnd([&](UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_QV_RECORDERCALLBACK) callbacks.emplace_back(wParam, lParam);
    return LRESULT{0};
  });
  {
    // The sink lives in a block of its own, so that it is destroyed before the last part of the
    // test changes the file again.
    TRecorderWendrakeEventSink sink;
    ASSERT_TRUE(sink.Connect(window));
    EXPECT_TRUE(sink.Connected());
    // The fake's watcher takes the file as it first finds it, which may already be after a
    // change made at once: the file changes until one is seen.
    std::vector<TSchedulerTask> tasks;
    // One more task is added in each round, so the file differs from the last one written. The
    // loop ends at the first callback, or after 20 rounds.
    for (int i = 0; i < 20 && callbacks.empty(); ++i) {
      TSchedulerTask& task = tasks.emplace_back();
      task.Id = i + 1;
      task.Title = "Planted";
      ASSERT_TRUE(SaveSchedulerTasks(world.TaskFile(), tasks));
      PumpUntil([&] { return !callbacks.empty(); }, 1);
    }
    ASSERT_FALSE(callbacks.empty());
    EXPECT_EQ(callbacks[0], (std::pair<WPARAM, LPARAM>{WendrakeRecorderId, WendrakeRecordingsChanged}));
  }
  // Freed, the sink is no longer told.
  callbacks.clear();
  // The file held at least one task, so the empty list is a real change that a sink still
  // connected would report.
  ASSERT_TRUE(SaveSchedulerTasks(world.TaskFile(), {}));
  // The condition is never met, so messages are pumped for the whole time and a late callback
  // would still be caught.
  PumpUntil([] { return false; }, 1);
  EXPECT_TRUE(callbacks.empty());
  DeallocateHWnd(window);
}

TEST_F(WendrakeRecorderTest, WithoutTheSchedulerTheSinkStaysUnconnected) {
  TRecorderWendrakeEventSink sink;
  // No scheduler is registered here, so connecting must fail with a plain false, and Connected
  // must agree with it.
  EXPECT_FALSE(sink.Connect(0));
  EXPECT_FALSE(sink.Connected());
}

}  // namespace
}  // namespace qv::test
