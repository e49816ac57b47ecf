/*
 * Checks how the manager answers requests and messages that come from recorders. A record request
 * is matched against the known broadcasts and turned into a recording, a delete request needs such
 * a recording and queues a task, and broadcasts can be looked up by channel, mode and time. Most
 * message checks call HandleMessage directly; the last test uses a real listener window, which
 * needs cycles of the task thread and then the main thread's message pump.
 */
#include "platform/core/program_messages.h"
#include "recording/manager/tests/store_fixture.h"
#include "recording/recorders/recorder_errors.h"

namespace qv::test {
namespace {

constexpr TDateTime Minute = 1.0 / 1440;

TEST_F(StoreTest, ARecordRequestTakesTheBroadcastWithinAnHourElseTheItemItself) {
  const TDateTime evening = EncodeDate(2026, 12, 16) + 20.0 / 24;
  Broadcast(evening, evening + 3.0 / 24, "Spielfilm");
  Active(100, "Box");
  struct Case {
    int lateMinutes;
    bool matched;
  };
  // The broadcast starts at 20:00. An item starting at 20:59 takes its title, Spielfilm; one
  // starting at 21:01 is past the hour and keeps its own, with FromRecorderItem set to 1. Clearing
  // the list each time keeps the first recording out of the second case.
  for (const Case c : {Case{59, true}, Case{61, false}}) {
    SCOPED_TRACE(c.lateMinutes);
    remarks.Clear();
    TSIFI item = Item(evening + c.lateMinutes * Minute, evening + 3.0 / 24, "Von der Box");
    ASSERT_EQ(recorders.HandleRecordRequest(item, 100), 0);
    ASSERT_EQ(remarks.Recordings.GetCount(), 1);
    const TRec& rec = *remarks.Recordings.GetItem(0);
    EXPECT_EQ(rec.Name, "Von der Box (Box)");
    EXPECT_EQ(rec.RecorderId, 100);
    EXPECT_EQ(rec.FromRecorderItem, c.matched ? 0 : 1);
    EXPECT_EQ(rec.Cast->Title, c.matched ? "Spielfilm" : "Von der Box");
    // Taken in step with the recorder it came from: no task.
    EXPECT_EQ(rec.TransferState, 0);
    EXPECT_TRUE(recorders.TaskQueue().empty());
  }
  // The same broadcast again.
  TSIFI again = Item(evening + 61 * Minute, evening + 3.0 / 24, "Von der Box");
  // The 61 minute case ran last and its recording is still stored, so the same request now counts
  // as already recorded.
  EXPECT_EQ(recorders.HandleRecordRequest(again, 100), RecCastAlreadyRecorded);
}

TEST_F(StoreTest, AnUnknownItemBringsItsOwnBroadcastTimesAndAPositionGivesItsChannel) {
  Active(100, "Box");
  const std::vector<std::string> positions{"11=12"};
  recorders.SetChannelPositions(&positions);
  const TDateTime start = EncodeDate(2026, 12, 16) + 20.0 / 24;
  TSIFI item = Item(start, start + 2.0 / 24, "");
  // With ChID and Kanum both 0, only the position is left to find the channel: 12 matches the
  // entry "11=12", and 11 is written back into the item.
  item.ChID = 0;
  item.Kanum = 0;
  item.ChannelPos = 12;
  item.CastStart = start + 5 * Minute;
  item.CastStop = start + 95 * Minute;
  ASSERT_EQ(recorders.HandleRecordRequest(item, 100), 0);
  EXPECT_EQ(item.ChID, 11);
  const TRec& rec = *remarks.Recordings.GetItem(0);
  EXPECT_EQ(rec.FromRecorderItem, 1);
  EXPECT_EQ(rec.Cast->Start, start + 5 * Minute);
  EXPECT_EQ(rec.Cast->Stop, start + 95 * Minute);
  EXPECT_EQ(rec.Cast->Title, "unknown external: Box");
}

TEST_F(StoreTest, ADeleteRequestWithoutARecordingIsRefusedAndOneWithItQueuesTheDeletion) {
  Active(100, "Box");
  const TDateTime start = EncodeDate(2026, 12, 16) + 20.0 / 24;
  TSIFI item = Item(start, start + 1.0 / 24, "Krimi");
  EXPECT_EQ(recorders.HandleDeleteRequest(item, 100), RecRecordNotFound);
  // The same item is refused before this line and accepted after it. The recording stays in the
  // list with TransferState 3 while its deletion waits in the queue.
  StoreInStep(100, start, "Krimi");
  EXPECT_EQ(recorders.HandleDeleteRequest(item, 100), 0);
  ASSERT_EQ(recorders.TaskQueue().size(), 1u);
  EXPECT_EQ(recorders.TaskQueue()[0]->Kind, tkDeleteRecord);
  // The recorder it came from is left out.
  EXPECT_EQ(recorders.TaskQueue()[0]->RecorderID, 100);
  EXPECT_EQ(remarks.Recordings.GetItem(0)->TransferState, 3);
}

TEST_F(StoreTest, BroadcastLookUpsByModeAndEnd) {
  const TDateTime start = EncodeDate(2026, 12, 16) + 20.0 / 24;
  Broadcast(start, start + 1.0 / 24, "Erste");
  Broadcast(start + 1.0 / 24, 0, "Zweite");
  // Erste runs from 20:00 to 21:00, Zweite from 21:00. Mode 0 at 20:30 gives the running one, mode
  // 1 at 20:30 the one after it, and mode 2 returns null here.
  EXPECT_EQ(recorders.FindBroadcastItem(Channel, -1, start + 1.5 / 24)->Title, "Zweite");
  EXPECT_EQ(recorders.FindBroadcastItem(Channel, 0, start + 0.5 / 24)->Title, "Erste");
  const auto next = recorders.FindBroadcastItem(Channel, 1, start + 0.5 / 24);
  EXPECT_EQ(next->Title, "Zweite");
  EXPECT_NEAR(next->TimeEnd, start + 2.0 / 24, 1e-9);  // no stop: an hour
  EXPECT_EQ(next->ChID, 0);
  EXPECT_EQ(recorders.FindBroadcastItem(Channel, 2, start), nullptr);
  EXPECT_TRUE(recorders.BroadcastData.Records.empty());
}

TEST_F(ManagerTest, RecorderMessagesReachOnlyRecordersThatCanTakeThem) {
  TScriptedRecorder& box = Add(100, "Box");
  TScriptedRecorder& other = Add(101, "Other");
  recorders.ActivateRecorder(100);
  recorders.ActivateRecorder(101);
  // Being active is not enough: until Initialized is set, the callback does not reach the
  // recorder.
  recorders.HandleMessage(WM_QV_RECORDERCALLBACK, 100, 1);
  EXPECT_TRUE(box.Calls().empty());
  box.Initialized = other.Initialized = true;
  recorders.HandleMessage(WM_QV_RECORDERCALLBACK, 100, 1);
  EXPECT_EQ(box.Calls(), std::vector<std::string>{"message:" + std::to_string(WM_QV_RECORDERCALLBACK)});
  // The sender of a copied-data message gets the answer of the recorder that took it.
  other.MessageResult = 1;
  EXPECT_EQ(recorders.HandleMessage(WM_COPYDATA, 0, 0), 1);
  // Only the copied-data message is listed, so the callback sent to 100 before did not reach this
  // recorder.
  EXPECT_EQ(other.Calls(), std::vector<std::string>{"message:" + std::to_string(WM_COPYDATA)});

  // With 0 instead of an ID the event queues two tasks, matching the two active recorders.
  recorders.HandleMessage(WM_QV_RECORDEREVENT, reSynchronise, 0);
  EXPECT_EQ(recorders.TaskQueue().size(), 2u);
  recorders.HandleMessage(WM_QV_RECORDEREVENT, reApplyItems, 101);
  EXPECT_EQ(recorders.TaskQueue().back()->Kind, tkApplyItems);
}

TEST_F(ManagerTest, AStoppingRecorderLosesItsWindowAndItsSelectableEntry) {
  TScriptedRecorder& first = Add(100, "First");
  Add(101, "Second");
  first.Selectable = true;
  recorders.ActivateRecorder(100);
  recorders.ActivateRecorder(101);
  recorders.TaskThread().RunCycle();  // the initialisation pass
  ASSERT_EQ(recorders.SelectableRecorders().size(), 2u);
  ASSERT_EQ(recorders.SelectableRecorders()[0].second, &first);
  recorders.HandleMessage(WM_QV_RECORDERSCHANGED, 100, rcFinalising);
  EXPECT_FALSE(first.Active);
  EXPECT_EQ(first.CountCalls("nowindow"), 1);
  ASSERT_EQ(recorders.SelectableRecorders().size(), 1u);
  EXPECT_EQ(recorders.SelectableRecorders()[0].first, "Second");
  EXPECT_EQ(recorders.CountSelectableActive(), 1);
}

TEST_F(ManagerTest, SwitchingARecorderOffTellsTheListenersAndShutsItDownOnTheThread) {
  TScriptedRecorder& box = Add(100, "Box");
  recorders.ActivateRecorder(100);
  std::vector<LPARAM> told;
  // The lambda writes to the local told, so the window has to be unregistered and freed before the
  // test returns. Registration follows ActivateRecorder, so told holds just what arrives from then
  // on.
  const HWND listener = AllocateHWnd([&](UINT msg, WPARAM, LPARAM lParam) {
    if (msg == WM_QV_RECORDERSCHANGED) told.push_back(lParam);
    return LRESULT{0};
  });
  recorders.RegisterWindow(listener);
  Cycles(2);
  recorders.Tick();
  ProcessMessages();
  EXPECT_EQ(box.CountCalls("window"), 1);
  recorders.SwitchOffRecorder(100);
  Cycles(4);
  recorders.Tick();
  ProcessMessages();
  EXPECT_EQ(box.CountCalls("shutdown"), 1);
  EXPECT_TRUE(recorders.ActiveRecorders().empty());
  EXPECT_EQ(told, (std::vector<LPARAM>{rcChanged, rcFinalising, rcChanged}));
  recorders.UnregisterWindow(listener);
  DeallocateHWnd(listener);
}

}  // namespace
}  // namespace qv::test
