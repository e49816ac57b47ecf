// Recordings through the recorders of other programs' objects, end to end: the marks store,
// the task thread, the recorder and the fake program. For the video server also the way back:
// its events through the program's messages to the manager, the recorder's reply and the sync
// pass.
#include <gtest/gtest.h>

#include "recording/davideo/recorder_gdata.h"
#include "recording/davideo/tests/gdata_world.h"
#include "recording/manager/tests/road_support.h"
#include "recording/outlook/recorder_outlook.h"
#include "recording/outlook/tests/outlook_world.h"

namespace qv::test {
namespace {

class DaViDeoRecorderRoadTest : public ::testing::Test, public TRecorderRoad {
protected:
  DaViDeoRecorderRoadTest() {
    world.StartServer();
    UseFolder(world.folder.Path());
  }
  // The manager goes before the server's world.
  ~DaViDeoRecorderRoadTest() override { recorders.reset(); }

  static LONG ServerRecordings() {
    TDaViDeoServer client;
    client.Connect();
    return client.GetRecordingCount();
  }

  TGDataWorld world;
};

class OutlookRecorderRoadTest : public ::testing::Test, public TRecorderRoad {
protected:
  OutlookRecorderRoadTest() {
    world.StartOutlook();
    UseFolder(world.folder.Path());
  }
  ~OutlookRecorderRoadTest() override { recorders.reset(); }

  TOutlookWorld world;
};

TEST_F(DaViDeoRecorderRoadTest, RecordingsAndTheServersEventsGoBothWays) {
  TRecorder* recorder = Activate(GDataRecorderId, "DaViDeo", "rct_davideo");
  ASSERT_NE(dynamic_cast<TRecorderGData*>(recorder), nullptr);
  ASSERT_TRUE(recorder->Initialized);

  TRec* rec = Plan(GDataRecorderId, "Abend Show");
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
  ASSERT_EQ(other.AddRecording({2030, 3, 5, 21, 0}, 30, second.Kanum, 0, "Heute Journal", ""), 0);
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

TEST_F(OutlookRecorderRoadTest, ARecordingBecomesAnAppointmentAndGoesWithIt) {
  TRecorder* recorder = Activate(OutlookRecorderId, "Outlook", "rct_outlook");
  ASSERT_NE(dynamic_cast<TRecorderOutlook*>(recorder), nullptr);
  ASSERT_TRUE(recorder->Initialized);

  TRec* rec = Plan(OutlookRecorderId, "Abend Show");
  ASSERT_NE(rec, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return world.Count() == 1 && InStep(); }));
  const TAutoObject appointment = world.Appointment(1);
  EXPECT_EQ(appointment.Read("Subject").ToString(), "Das Erste: Abend Show");
  EXPECT_EQ(ReadKanumTag(appointment.Read("Body").ToString()), first.Kanum);
  EXPECT_TRUE(dialogs.failures.empty());

  remarks.DeleteRecord(*rec, 0, true);
  ASSERT_TRUE(PumpUntil([&] { return world.Count() == 0; }));
}

}  // namespace
}  // namespace qv::test
