// Recordings through Probeplug, end to end: the marks store, the task thread, the plug-in
// recorder loading Probeplug from its interface folder, and the fake device server; and back,
// a record request the device raises becoming a recording of the program.
#include <gtest/gtest.h>

#include <filesystem>

#include "plugins/device/tests/probeplug_world.h"
#include "recording/manager/tests/manager_fixture.h"
#include "recording/manager/tests/road_support.h"
#include "recording/marks/mark_locks.h"
#include "recording/recorders/recorder_dll.h"

namespace qv::test {
namespace {

class ProbeplugRoadTest : public ::testing::Test, public TRecorderRoad {
protected:
  ProbeplugRoadTest() { UseFolder(world.folder.Path()); }
  // The manager goes before the device's world.
  ~ProbeplugRoadTest() override { recorders.reset(); }

  // The interface folder as the program ships it, switched on through the manager.
  TRecorderDLL* SwitchOn() {
    const std::string folder = recorders->InterfacesFolder + "Probeplug/";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(QV_PROBEPLUG_INI, folder + "recorder.ini");
    std::filesystem::create_symlink(QV_PROBEPLUG, folder + "Probeplug.so");
    const std::vector<std::string> positions{"11=7"};
    recorders->SetChannelPositions(&positions);
    recorders->LoadInterfaces(window);
    recorders->AssignMissingIDs();
    auto* recorder = static_cast<TRecorderDLL*>(recorders->FindRecorderByFolder("Probeplug"));
    if (recorder == nullptr) return nullptr;
    listedName = recorder->Name;
    recorders->StartTaskThread();
    recorders->ActivateRecorder(recorder->RecorderID);
    EXPECT_TRUE(PumpUntil([&] { return recorder->Initialized.load() && recorders->TaskThread().RecorderWindowsExist(); }));
    return recorder;
  }

  TProbeplugWorld world;
  TFakeDeviceControl device;
  // The name "Rekorder hinzufügen" lists before the plug-in is loaded.
  std::string listedName;
};

TEST_F(ProbeplugRoadTest, AMarkIsPlannedOnTheDeviceAndTheDevicesRequestBecomesARecording) {
  TRecorderDLL* recorder = SwitchOn();
  ASSERT_NE(recorder, nullptr);
  EXPECT_EQ(listedName, "Mirvo Recording Device");
  EXPECT_EQ(recorder->Name, "Mirvo Recording Device");

  TRec* rec = Plan(recorder->RecorderID, "Tatort");
  ASSERT_NE(rec, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return device.PlannedCount() == 1 && InStep(); }));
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
  ASSERT_TRUE(PumpUntil([&] { return RecordingCount(remarks) == 2; }));
  const TMarkLocks locks(mlRecordings);
  const TRec* taken = remarks.Recordings.GetItem(0) == rec ? remarks.Recordings.GetItem(1) : remarks.Recordings.GetItem(0);
  EXPECT_EQ(taken->Cast->Title, "Heute Journal");
  EXPECT_EQ(taken->ExtRecId3, "MIRVO-77");
  EXPECT_EQ(taken->RecorderId, recorder->RecorderID);
}

}  // namespace
}  // namespace qv::test
