// Recordings through the TV-card recorder, end to end: the marks store, the task thread, the
// recorder, the built Tapewell and the fake scheduler's task file; and back, the scheduler's
// change event through the manager's event sink to the sync pass.
#include <gtest/gtest.h>

#include "recording/manager/tests/road_support.h"
#include "recording/tvcard/recorder_wendrake.h"
#include "recording/tvcard/tests/wendrake_world.h"

namespace qv::test {
namespace {

class TvCardRecorderRoadTest : public ::testing::Test, public TRecorderRoad {
protected:
  TvCardRecorderRoadTest() {
    world.RegisterScheduler();
    UseFolder(world.folder.Path());
  }
  // The manager goes before the TV-card software's world.
  ~TvCardRecorderRoadTest() override { recorders.reset(); }

  TWendrakeWorld world;
};

TEST_F(TvCardRecorderRoadTest, TheSetUpProgramsChoiceActivatesItAndRecordingsGoBothWays) {
  // The set-up program asks for the TV-card recorder and names Tapewell's place.
  WriteWithFolders(recorders->UserFolder + "/Interfaces/Wendrake/setup.xml",
        "<?xml version='1.0' encoding='UTF-8' ?><recorder><settings><private><Tapew>" + world.TapewellPath() +
            "</Tapew></private></settings></recorder>");
  TRecorder* recorder = Activate(TvCardRecorderType, "Wendrake", "rct_wendrake");
  ASSERT_NE(dynamic_cast<TRecorderWendrake*>(recorder), nullptr);
  ASSERT_TRUE(recorder->Initialized);
  EXPECT_EQ(static_cast<TRecorderWendrake*>(recorder)->TapewellPath(), world.TapewellPath());

  TRec* rec = Plan(WendrakeRecorderId, "Abend Show");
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
