// Recordings through the DaViDeo recorder, end to end: the marks store, the task thread, the
// recorder and the fake video server; and back, the server's events through the program's
// messages to the manager, the recorder's reply and the sync pass.
#include <gtest/gtest.h>

#include "foundation/listings/channel.h"
#include "foundation/time/date_time_utils.h"
#include "recording/davideo/recorder_gdata.h"
#include "recording/davideo/tests/gdata_world.h"
#include "recording/manager/recorders.h"
#include "recording/manager/remarks_wiring.h"
#include "recording/manager/tests/manager_fixture.h"
#include "recording/manager/tests/road_support.h"
#include "recording/marks/remarks.h"
#include "tvcard/setup/interface_registry.h"

namespace qv::test {
namespace {

class DaViDeoRecorderRoadTest : public ::testing::Test {
protected:
  DaViDeoRecorderRoadTest() {
    world.StartServer();
    recorders->RegistryKey = ProgramKeyPath;
    recorders->RecordersIniPath = world.folder.Path() + "/recorders.ini";
    recorders->InterfacesFolder = world.folder.Path() + "/Interfaces/";
    recorders->UserFolder = world.folder.Path() + "/user";
    recorders->Dialogs = &dialogs;
    ConnectRecordersToRemarks(*recorders, remarks);
    first.ID = 11;
    first.Kanum = 512;
    first.NameShort = "Das Erste";
    second.ID = 12;
    second.Kanum = 777;
    second.NameShort = "ZDF";
    recorders->AssignChannels({&first, &second});
    window = AllocateHWnd([this](UINT msg, WPARAM wParam, LPARAM lParam) {
      recorders->HandleMessage(msg, wParam, lParam);
      return LRESULT{0};
    });
  }
  ~DaViDeoRecorderRoadTest() override {
    recorders.reset();
    DeallocateHWnd(window);
  }

  TRec* Plan(const std::string& Title) {
    TRec rec;
    rec.RecorderId = GDataRecorderId;
    rec.Name = rec.Cast->Title = Title;
    rec.Cast->ChannelId = first.ID;
    rec.Cast->Kanum = first.Kanum;
    rec.Start = rec.Cast->Start = EncodeDate(2030, 1, 5) + EncodeTime(20, 15, 0, 0);
    rec.Stop = rec.Cast->Stop = EncodeDate(2030, 1, 5) + EncodeTime(21, 45, 0, 0);
    return remarks.AddRecord(rec, 0, false, 0);
  }

  bool PumpUntil(const std::function<bool()>& Done) { return PumpRoadUntil(*recorders, remarks, Done, 20); }
  bool InStep() const { return RecordingsInStep(remarks); }
  static LONG ServerRecordings() {
    TDaViDeoServer client;
    client.Connect();
    return client.GetRecordingCount();
  }

  TGDataWorld world;
  TChannel first;
  TChannel second;
  TRemarks remarks;
  TFakeRecorderDialogs dialogs;
  std::unique_ptr<TRecorders> recorders = std::make_unique<TRecorders>();
  HWND window = 0;
};

TEST_F(DaViDeoRecorderRoadTest, RecordingsAndTheServersEventsGoBothWays) {
  ASSERT_TRUE(WriteRecorderType(GDataRecorderId));
  WriteWithFolders(recorders->InterfacesFolder + "DaViDeo/recorder.ini", "recordertype=rct_davideo\n");
  recorders->LoadInterfaces(window);
  recorders->ActivateRecorders();
  TRecorder* recorder = recorders->FindRecorder(GDataRecorderId);
  ASSERT_NE(recorder, nullptr);
  ASSERT_NE(dynamic_cast<TRecorderGData*>(recorder), nullptr);
  EXPECT_TRUE(recorder->Active);
  recorders->StartTaskThread();
  ASSERT_TRUE(PumpUntil([&] { return recorder->Initialized.load(); }));

  TRec* rec = Plan("Abend Show");
  ASSERT_NE(rec, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return ServerRecordings() == 1 && InStep(); }));
  {
    const TMarkLocks locks(mlRecordings);
    EXPECT_EQ(rec->ResultCode, 0);
  }
  EXPECT_TRUE(dialogs.failures.empty());

  // The server asks for a broadcast the programme data does not hold: the answer carries the
  // request's number back, with nothing else.
  world.control->FireInfoRequest(7, 77, 4711, EncodeDate(2030, 1, 5) + EncodeTime(19, 15, 0, 0));
  ASSERT_TRUE(PumpUntil([&] { return !world.Replies().empty(); }));
  const auto replies = world.Replies();
  EXPECT_EQ(replies[0].RequestId, 77);
  EXPECT_EQ(replies[0].Kanum, 0);

  // Another client plans one of its own: its notification reaches the sync pass, which takes
  // the recording over.
  TDaViDeoServer other;
  other.Connect();
  const LONG otherId = other.RegisterClient("Fremd");
  ASSERT_EQ(other.AddRecording({2030, 1, 5, 21, 0}, 30, second.Kanum, 0, "Heute Journal", ""), 0);
  ASSERT_TRUE(PumpUntil([&] { return RecordingCount(remarks) == 2; }));
  {
    const TMarkLocks locks(mlRecordings);
    const TRec* taken = nullptr;
    for (int i = 0; i < remarks.Recordings.GetCount(); ++i) {
      if (remarks.Recordings.GetItem(i) != rec) taken = remarks.Recordings.GetItem(i);
    }
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->Cast->Kanum, second.Kanum);
    EXPECT_EQ(taken->RecorderId, GDataRecorderId);
  }
  other.UnregisterClient(otherId);

  // Deleted in the program, the recording goes from the server too.
  remarks.DeleteRecord(*rec, 0, true);
  ASSERT_TRUE(PumpUntil([&] { return ServerRecordings() == 1; }));
}

}  // namespace
}  // namespace qv::test
