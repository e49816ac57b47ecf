// Recordings through the TV-card recorder, end to end: the marks store, the task thread, the
// recorder, the built Tapewell and the fake scheduler's task file; and back, the scheduler's
// change event through the manager's event sink to the sync pass.
#include <gtest/gtest.h>


#include "foundation/listings/channel.h"
#include "foundation/time/date_time_utils.h"
#include "recording/manager/recorders.h"
#include "recording/manager/remarks_wiring.h"
#include "recording/manager/tests/manager_fixture.h"
#include "recording/manager/tests/road_support.h"
#include "recording/marks/remarks.h"
#include "recording/tvcard/recorder_wendrake.h"
#include "recording/tvcard/tests/wendrake_world.h"
#include "tvcard/setup/interface_registry.h"

namespace qv::test {
namespace {

class TvCardRecorderRoadTest : public ::testing::Test {
protected:
  TvCardRecorderRoadTest() {
    world.RegisterScheduler();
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
    second.Kanum = 4711;
    second.NameShort = "ZDF";
    recorders->AssignChannels({&first, &second});
    window = AllocateHWnd([this](UINT msg, WPARAM wParam, LPARAM lParam) {
      recorders->HandleMessage(msg, wParam, lParam);
      return LRESULT{0};
    });
  }
  ~TvCardRecorderRoadTest() override {
    recorders.reset();
    DeallocateHWnd(window);
  }

  TRec* Plan(const std::string& Title) {
    TRec rec;
    rec.RecorderId = WendrakeRecorderId;
    rec.Name = rec.Cast->Title = Title;
    rec.Cast->ChannelId = first.ID;
    rec.Cast->Kanum = first.Kanum;
    rec.Start = rec.Cast->Start = EncodeDate(2030, 3, 5) + EncodeTime(20, 15, 0, 0);
    rec.Stop = rec.Cast->Stop = EncodeDate(2030, 3, 5) + EncodeTime(21, 45, 0, 0);
    return remarks.AddRecord(rec, 0, false, 0);
  }

  bool PumpUntil(const std::function<bool()>& Done) { return PumpRoadUntil(*recorders, remarks, Done, 20); }
  bool InStep() const { return RecordingsInStep(remarks); }

  TWendrakeWorld world;
  TChannel first;
  TChannel second;
  TRemarks remarks;
  TFakeRecorderDialogs dialogs;
  std::unique_ptr<TRecorders> recorders = std::make_unique<TRecorders>();
  HWND window = 0;
};

TEST_F(TvCardRecorderRoadTest, TheSetUpProgramsChoiceActivatesItAndRecordingsGoBothWays) {
  // The set-up program asks for the TV-card recorder and names Tapewell's place.
  ASSERT_TRUE(WriteRecorderType(TvCardRecorderType));
  WriteWithFolders(recorders->InterfacesFolder + "Wendrake/recorder.ini", "recordertype=rct_wendrake\n");
  WriteWithFolders(recorders->UserFolder + "/Interfaces/Wendrake/setup.xml",
        "<?xml version='1.0' encoding='UTF-8' ?><recorder><settings><private><Tapew>" + world.TapewellPath() +
            "</Tapew></private></settings></recorder>");
  recorders->LoadInterfaces(window);
  recorders->ActivateRecorders();
  TRecorder* recorder = recorders->FindRecorder(WendrakeRecorderId);
  ASSERT_NE(recorder, nullptr);
  ASSERT_NE(dynamic_cast<TRecorderWendrake*>(recorder), nullptr);
  EXPECT_TRUE(recorder->Active);
  recorders->StartTaskThread();
  ASSERT_TRUE(PumpUntil([&] { return recorder->Initialized.load(); }));
  EXPECT_EQ(static_cast<TRecorderWendrake*>(recorder)->TapewellPath(), world.TapewellPath());

  TRec* rec = Plan("Abend Show");
  ASSERT_NE(rec, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return world.Tasks().size() == 1 && InStep(); }));
  const TSchedulerTask planned = world.Tasks()[0];
  EXPECT_EQ(planned.Title, "Abend Show");
  EXPECT_EQ(planned.Duration, 5400);
  EXPECT_EQ(planned.ChannelId, TWendrakeWorld::ChannelId);
  {
    const TMarkLocks locks(mlRecordings);
    EXPECT_EQ(rec->ResultCode, 0);
  }
  EXPECT_TRUE(dialogs.failures.empty());

  // The TV-card software plans one of its own a while later; its change event reaches the sync
  // pass, which takes the task over as a recording.
  world.skipMs += 5000;
  TSchedulerTask own = planned;
  own.Id = planned.Id + 1;
  own.Title = "Heute Journal";
  own.ChannelId = TWendrakeWorld::OtherChannelId;
  own.Start = planned.Start + 1;
  ASSERT_TRUE(SaveSchedulerTasks(world.TaskFile(), {planned, own}));
  ASSERT_TRUE(PumpUntil([&] { return RecordingCount(remarks) == 2; }));
  {
    const TMarkLocks locks(mlRecordings);
    const TRec* taken = nullptr;
    for (int i = 0; i < remarks.Recordings.GetCount(); ++i) {
      if (remarks.Recordings.GetItem(i) != rec) taken = remarks.Recordings.GetItem(i);
    }
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->Cast->Kanum, second.Kanum);
    EXPECT_EQ(taken->RecorderId, WendrakeRecorderId);
  }

  // Deleted in the program, the recording goes from the scheduler too.
  remarks.DeleteRecord(*rec, 0, true);
  ASSERT_TRUE(PumpUntil([&] { return world.Tasks().size() == 1; }));
  EXPECT_EQ(world.Tasks()[0].Title, "Heute Journal");
}

}  // namespace
}  // namespace qv::test
