/*
 * Lets a test play both ends of the manager: the user who plans in the store and the recorder that
 * reports back. Broadcasts placed in programme answer the manager's look-ups, Item builds what a
 * recorder would report, and StoreInStep plants recordings that are already settled. Nothing here
 * starts the task thread; the test moves things on itself, with Heartbeat for the main thread's
 * share.
 */
#pragma once
// The manager wired to a real user marks store, with a programme the broadcast look-ups find
// and a window that notes the store's change messages.
#include <memory>
#include <vector>

#include "platform/core/program_messages.h"
#include "recording/manager/remarks_wiring.h"
#include "recording/manager/tests/manager_fixture.h"
#include "recording/marks/remarks.h"

namespace qv::test {

class StoreTest : public ManagerTest {
protected:
  static constexpr std::int32_t Channel = 11;
  static constexpr std::int32_t Kanum = 40711;

  StoreTest() {
    ConnectRecordersToRemarks(recorders, remarks);
    // Channel and times of the request are ignored and the whole programme is handed over, so
    // choosing the right broadcast is left to the caller. It gets copies, since the list takes
    // ownership and programme must serve later requests.
    recorders.BroadcastData.OnRequestChannel = [this](TVD* data, std::int32_t, std::int32_t, TDateTime, TDateTime) {
      for (const auto& cast : programme) {
        auto copy = std::make_unique<TTVDat>();
        copy->Assign(cast.get());
        data->Add(std::move(copy));
      }
    };
    window = AllocateHWnd([this](UINT msg, WPARAM wParam, LPARAM) {
      if (msg == WM_QV_RECORDINGSCHANGED) recordingMasks.push_back(wParam);
      return LRESULT{0};
    });
    remarks.RegisterWindow(window);
  }
  ~StoreTest() override { DeallocateHWnd(window); }

  TTVDat& Broadcast(TDateTime Start, TDateTime Stop, const std::string& Title) {
    auto cast = std::make_unique<TTVDat>();
    cast->ChannelId = Channel;
    cast->Kanum = Kanum;
    cast->Start = Start;
    cast->Stop = Stop;
    cast->Title = Title;
    // programme holds pointers, so the returned reference stays valid when more broadcasts are
    // added.
    programme.push_back(std::move(cast));
    return *programme.back();
  }

  // The tests run Cycles(2) after this, before they plan or sync, so that the initialisation pass
  // is behind them.
  TScriptedRecorder& Active(std::int32_t Id, const std::string& Name) {
    TScriptedRecorder& recorder = Add(Id, Name);
    recorder.Initialized = true;
    recorders.ActivateRecorder(Id);
    return recorder;
  }

  // A recording the store holds in step with its recorder (no task).
  TRec* StoreInStep(std::int32_t RecorderId, TDateTime Start, const std::string& Title) {
    TRec rec;
    rec.RecorderId = RecorderId;
    rec.Name = Title;
    rec.Start = Start;
    rec.Stop = Start + 1.0 / 24;
    rec.Cast->ChannelId = Channel;
    rec.Cast->Kanum = Kanum;
    rec.Cast->Start = Start;
    rec.Cast->Stop = rec.Stop;
    rec.Cast->Title = Title;
    // Naming the recorder itself as the second argument is what keeps a task from being made. With
    // 0 there, as for a user's plan, the recording starts with TransferState 1.
    return remarks.AddRecord(rec, RecorderId, false, 0);
  }

  TSIFI Item(TDateTime Start, TDateTime Stop, const std::string& Title) const {
    TSIFI item;
    item.ChID = Channel;
    item.Kanum = Kanum;
    item.TimeStart = Start;
    item.TimeEnd = Stop;
    item.Title = Title;
    return item;
  }

  // Pumps the main thread's side: the heartbeat, the store's timer and the posted messages.
  void Heartbeat() {
    // Messages come last, so that what the two ticks posted is delivered within the same beat.
    recorders.Tick();
    Advance(1);
    remarks.TimerTick();
    ProcessMessages();
  }

  std::vector<std::string> Titles() {
    std::vector<std::string> titles;
    for (int i = 0; i < remarks.Recordings.GetCount(); ++i) titles.push_back(remarks.Recordings.GetItem(i)->Cast->Title);
    // Sorted, so that expectations don't depend on the store's order. Equal titles are kept and
    // show up twice.
    std::sort(titles.begin(), titles.end());
    return titles;
  }

  TRemarks remarks;
  std::vector<std::unique_ptr<TTVDat>> programme;
  HWND window = 0;
  std::vector<WPARAM> recordingMasks;
};

}  // namespace qv::test
