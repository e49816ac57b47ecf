// The whole road on the real task thread: marks store -> task -> recorder -> results back into
// the store -> WM_QV_RECORDINGSCHANGED, while the main thread keeps editing the store.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core/clock.h"
#include "platform/core/program_messages.h"
#include "recording/manager/recorders.h"
#include "recording/manager/remarks_wiring.h"
#include "recording/marks/remarks.h"
#include "recording/tasks/tests/scripted_recorder.h"

namespace qv::test {
namespace {

// The main thread plans 40 recordings with the task thread already running, then keeps changing
// other marks until the results are back. Each recording must be added exactly once, and its
// result must land on the recording it belongs to.
TEST(RecorderRoadTest, QueuedRecordingsReachTheRecorderWhileTheStoreIsEditedMeanwhile) {
  constexpr int Count = 40;
  TRemarks remarks;
  auto recorders = std::make_unique<TRecorders>();
  ConnectRecordersToRemarks(*recorders, remarks);
  // The manager owns the recorder from here on. box is only borrowed, so it must not be used after
  // recorders.reset().
  auto* box = static_cast<TScriptedRecorder*>(recorders->WireRecorder(std::make_unique<TScriptedRecorder>(100, "Box")));
  box->Initialized = true;
  recorders->ActivateRecorder(100);
  bool heard = false;
  const HWND window = AllocateHWnd([&](UINT msg, WPARAM wParam, LPARAM) {
    // wParam is tested as a bit mask, so a message that reports other changes along with bit 8
    // counts too.
    if (msg == WM_QV_RECORDINGSCHANGED && (wParam & 8) != 0) heard = true;
    return LRESULT{0};
  });
  remarks.RegisterWindow(window);
  recorders->StartTaskThread();

  const TDateTime start = NowUtc() + 1;
  for (int i = 0; i < Count; ++i) {
    TRec rec;
    rec.RecorderId = 100;
    rec.Name = rec.Cast->Title = "Sendung " + std::to_string(i);
    rec.Cast->ChannelId = 11;
    // Times are fractions of a day: recording 3 starts three hours after start and stops 30
    // minutes later (1/48), so none of the 40 overlap.
    rec.Start = rec.Cast->Start = start + i / 24.0;
    rec.Stop = rec.Cast->Stop = rec.Start + 1.0 / 48;
    ASSERT_NE(remarks.AddRecord(rec, 0, false, 0), nullptr);
  }

  const auto inStep = [&] {
    for (int i = 0; i < remarks.Recordings.GetCount(); ++i) {
      if (remarks.Recordings.GetItem(i)->RecorderId == 100 && remarks.Recordings.GetItem(i)->TransferState != 0)
        return false;
    }
    return true;
  };
  // The deadline makes a lost result end in failed expectations below instead of an endless loop.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
  int edits = 0;
  while ((!inStep() || !heard || box->CountCalls("add:") < Count) && std::chrono::steady_clock::now() < deadline) {
    // Edits of the main thread meanwhile: reminders, favourites and recordings of another
    // recorder come and go, and the grid's look-ups run.
    auto rem = std::make_unique<TRem>();
    rem->Cast->ChannelId = 12;
    rem->Cast->Start = start + edits / 1440.0;
    // The raw pointer serves DeleteReminder below in both cases: the store owns the reminder once
    // it accepted it, otherwise rem holds it until the end of the pass.
    TRem* reminder = rem.get();
    if (remarks.AddReminder(nullptr, rem.get())) rem.release();
    auto fav = std::make_unique<TFav>();
    fav->SearchText = "Sendung";
    if (remarks.AddFavorite(fav.get())) fav.release();
    TRec other;
    other.RecorderId = 200;
    other.Cast->ChannelId = 13;
    other.Start = other.Cast->Start = start + edits / 1440.0;
    // With the recorder's own id as the second argument the recording counts as coming from
    // recorder 200, which StoreInStep in the store fixture uses too to avoid a task.
    TRec* stored = remarks.AddRecord(other, 200, false, 0);
    remarks.FindRecordOfCast(*stored->Cast);
    remarks.RemoveRecord(stored);
    remarks.DeleteReminder(reminder);
    ++edits;

    recorders->Tick();
    remarks.TimerTick();
    ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(inStep());
  EXPECT_TRUE(heard);
  EXPECT_EQ(box->CountCalls("add:"), Count);
  EXPECT_GT(edits, 0);
  for (int i = 0; i < remarks.Recordings.GetCount(); ++i) {
    const TRec& rec = *remarks.Recordings.GetItem(i);
    if (rec.RecorderId == 100) {
      // The title is part of the id, as in "ext-Sendung 7", so a result written to the wrong
      // recording shows up here.
      EXPECT_EQ(rec.ExtRecId3, "ext-" + rec.Cast->Title);
    }
  }

  recorders->PrepareShutdown();
  EXPECT_EQ(box->CountCalls("shutdown"), 0);
  recorders.reset();  // the thread shuts the recorder down on its way out
  remarks.UnregisterWindow(window);
  DeallocateHWnd(window);
}

}  // namespace
}  // namespace qv::test
