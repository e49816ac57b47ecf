// Recordings through Probeplug, end to end: the marks store, the task thread, the plug-in
// recorder loading Probeplug from its interface folder, and the fake device server; and back,
// a record request the device raises becoming a recording of the program.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/listings/channel.h"
#include "foundation/time/date_time_utils.h"
#include "platform/core/messages.h"
#include "plugins/device/tests/probeplug_world.h"
#include "recording/manager/recorders.h"
#include "recording/manager/remarks_wiring.h"
#include "recording/manager/tests/manager_fixture.h"
#include "recording/manager/tests/road_support.h"
#include "recording/marks/mark_locks.h"
#include "recording/marks/remarks.h"
#include "recording/recorders/recorder_dll.h"

namespace qv::test {
namespace {

TEST(ProbeplugRoadTest, AMarkIsPlannedOnTheDeviceAndTheDevicesRequestBecomesARecording) {
  TProbeplugWorld world;
  TFakeDeviceControl device;
  auto recorders = std::make_unique<TRecorders>();
  TRemarks remarks;
  TFakeRecorderDialogs dialogs;
  const std::string interfaces = world.folder.Path() + "/Interfaces/";
  // The interface folder as the program ships it.
  std::filesystem::create_directories(interfaces + "Probeplug");
  std::filesystem::copy_file(QV_PROBEPLUG_INI, interfaces + "Probeplug/recorder.ini");
  std::filesystem::create_symlink(QV_PROBEPLUG, interfaces + "Probeplug/Probeplug.so");
  recorders->InterfacesFolder = interfaces;
  recorders->UserFolder = world.folder.Path() + "/user";
  recorders->Dialogs = &dialogs;
  ConnectRecordersToRemarks(*recorders, remarks);
  TChannel channel;
  channel.ID = 11;
  channel.Kanum = 512;
  channel.NameShort = "Das Erste";
  recorders->AssignChannels({&channel});
  const std::vector<std::string> positions{"11=7"};
  recorders->SetChannelPositions(&positions);
  const HWND window = AllocateHWnd([&](UINT msg, WPARAM wParam, LPARAM lParam) {
    recorders->HandleMessage(msg, wParam, lParam);
    return LRESULT{0};
  });
  recorders->LoadInterfaces(window);
  recorders->AssignMissingIDs();
  auto* recorder = static_cast<TRecorderDLL*>(recorders->FindRecorderByFolder("Probeplug"));
  ASSERT_NE(recorder, nullptr);
  recorders->StartTaskThread();
  recorders->ActivateRecorder(recorder->RecorderID);
  const auto pump = [&](const std::function<bool()>& done) { return PumpRoadUntil(*recorders, remarks, done, 20); };
  ASSERT_TRUE(pump([&] { return recorder->Initialized.load() && recorders->TaskThread().RecorderWindowsExist(); }));
  EXPECT_EQ(recorder->Name, "Mirvo Recording Device");

  TRec planned;
  planned.RecorderId = recorder->RecorderID;
  planned.Name = planned.Cast->Title = "Tatort";
  planned.Cast->ChannelId = channel.ID;
  planned.Cast->Kanum = channel.Kanum;
  planned.Start = planned.Cast->Start = EncodeDate(2030, 3, 5) + EncodeTime(20, 15, 0, 0);
  planned.Stop = planned.Cast->Stop = EncodeDate(2030, 3, 5) + EncodeTime(21, 45, 0, 0);
  TRec* rec = remarks.AddRecord(planned, 0, false, 0);
  ASSERT_NE(rec, nullptr);
  ASSERT_TRUE(pump([&] { return device.PlannedCount() == 1 && RecordingsInStep(remarks); }));
  const DeviceItem onDevice = device.Planned(0);
  EXPECT_STREQ(onDevice.title, "Tatort");
  EXPECT_EQ(onDevice.channelPosition, 7);
  EXPECT_EQ(onDevice.duration, 90);
  {
    const TMarkLocks locks(mlRecordings);
    EXPECT_EQ(rec->ResultCode, 0);
    EXPECT_EQ(rec->ExtRecId3, "MIRVO-1");
  }
  EXPECT_TRUE(dialogs.failures.empty());

  // The device asks for a recording of its own; the callback reaches the manager, which fetches
  // the request and takes it as a recording.
  device.RequestRecording(TProbeplugWorld::Request("Heute Journal", 7, "MIRVO-77"));
  ASSERT_TRUE(pump([&] { return RecordingCount(remarks) == 2; }));
  {
    const TMarkLocks locks(mlRecordings);
    const TRec* taken = remarks.Recordings.GetItem(0) == rec ? remarks.Recordings.GetItem(1) : remarks.Recordings.GetItem(0);
    EXPECT_EQ(taken->Cast->Title, "Heute Journal");
    EXPECT_EQ(taken->ExtRecId3, "MIRVO-77");
    EXPECT_EQ(taken->RecorderId, recorder->RecorderID);
  }
  recorders.reset();
  DeallocateHWnd(window);
}

}  // namespace
}  // namespace qv::test
