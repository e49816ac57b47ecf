#pragma once
// What the road tests share, which run a recorder end to end with the manager's task thread:
// files written with their folders, the marks store's recordings in step, the heartbeats and
// messages run until a condition holds, and the manager wired to the marks store.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "foundation/listings/channel.h"
#include "foundation/time/date_time_utils.h"
#include "platform/core/messages.h"
#include "recording/manager/recorders.h"
#include "recording/manager/remarks_wiring.h"
#include "recording/manager/tests/manager_fixture.h"
#include "recording/marks/mark_locks.h"
#include "recording/marks/remarks.h"
#include "tvcard/setup/interface_registry.h"

namespace qv::test {

inline void WriteWithFolders(const std::string& Path, const std::string& Text) {
  std::filesystem::create_directories(std::filesystem::path(Path).parent_path());
  std::ofstream(Path, std::ios::binary) << Text;
}

// The task thread changes the recordings: the test thread reads them under their lock.
inline int RecordingCount(const TRemarks& Remarks) {
  const TMarkLocks locks(mlRecordings);
  return Remarks.Recordings.GetCount();
}

// No recording waits for its recorder any more.
inline bool RecordingsInStep(const TRemarks& Remarks) {
  const TMarkLocks locks(mlRecordings);
  for (int i = 0; i < Remarks.Recordings.GetCount(); ++i) {
    if (Remarks.Recordings.GetItem(i)->TransferState != 0) return false;
  }
  return true;
}

// False when Done still does not hold after the seconds.
inline bool PumpRoadUntil(TRecorders& Recorders, TRemarks& Remarks, const std::function<bool()>& Done,
                          int Seconds = 10) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(Seconds);
  while (!Done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    Recorders.Tick();
    Remarks.TimerTick();
    ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// The manager and the marks store with two channels, for a road test that names its folder
// (where its registry is) with UseFolder before anything else.
class TRecorderRoad {
protected:
  TRecorderRoad() {
    recorders->RegistryKey = ProgramKeyPath;
    recorders->Dialogs = &dialogs;
    ConnectRecordersToRemarks(*recorders, remarks);
    first.ID = 11;
    first.Kanum = 512;
    first.NameShort = "Das Erste";
    second.ID = 12;
    second.Kanum = 4711;
    second.NameShort = "ZDF";
    recorders->AssignChannels({&first, &second});
    window = AllocateHWnd([this](UINT msg, WPARAM wParam, LPARAM lParam) {
      return recorders->HandleMessage(msg, wParam, lParam);
    });
  }
  void UseFolder(const std::string& Folder) {
    recorders->RecordersIniPath = Folder + "/recorders.ini";
    recorders->InterfacesFolder = Folder + "/Interfaces/";
    recorders->UserFolder = Folder + "/user";
  }
  ~TRecorderRoad() {
    recorders.reset();
    DeallocateHWnd(window);
  }

  // An interface folder of the kind, made the active recorder as the set-up program does and
  // initialised by the task thread.
  TRecorder* Activate(std::int32_t RecorderId, const std::string& Folder, const std::string& Kind) {
    EXPECT_TRUE(WriteRecorderType(RecorderId));
    WriteWithFolders(recorders->InterfacesFolder + Folder + "/recorder.ini", "recordertype=" + Kind + "\n");
    recorders->LoadInterfaces(window);
    recorders->ActivateRecorders();
    TRecorder* recorder = recorders->FindRecorder(RecorderId);
    if (recorder == nullptr) return nullptr;
    EXPECT_TRUE(recorder->Active);
    recorders->StartTaskThread();
    EXPECT_TRUE(PumpUntil([&] { return recorder->Initialized.load(); }));
    return recorder;
  }

  TRec* Plan(std::int32_t RecorderId, const std::string& Title) {
    TRec rec;
    rec.RecorderId = RecorderId;
    rec.Name = rec.Cast->Title = Title;
    rec.Cast->ChannelId = first.ID;
    rec.Cast->Kanum = first.Kanum;
    rec.Start = rec.Cast->Start = EncodeDate(2030, 3, 5) + EncodeTime(20, 15, 0, 0);
    rec.Stop = rec.Cast->Stop = EncodeDate(2030, 3, 5) + EncodeTime(21, 45, 0, 0);
    return remarks.AddRecord(rec, 0, false, 0);
  }

  bool PumpUntil(const std::function<bool()>& Done) { return PumpRoadUntil(*recorders, remarks, Done, 20); }
  bool InStep() const { return RecordingsInStep(remarks); }
  TChannel first;
  TChannel second;
  TRemarks remarks;
  TFakeRecorderDialogs dialogs;
  std::unique_ptr<TRecorders> recorders = std::make_unique<TRecorders>();
  HWND window = 0;
};

}  // namespace qv::test
