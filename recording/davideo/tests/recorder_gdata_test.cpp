// The DaViDeo recorder on its own against the fake video server.
#include "recording/davideo/recorder_gdata.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/time/date_time_utils.h"
#include "recording/davideo/tests/gdata_world.h"

namespace qv::test {
namespace {

// TDateTime counts days, so 1.0 / 86400 is one second. The tolerance takes up what rounding a time
// loses on its way to UTC and back.
bool SameTime(TDateTime a, TDateTime b) { return std::fabs(a - b) < 1.0 / 86400; }

// Holds one recorder and its own server world for each test. Tests that need the server call
// Start, and the others see a recorder that has its settings but no connection.
class GDataRecorderTest : public ::testing::Test {
protected:
  GDataRecorderTest() { world.Prepare(recorder); }
  // Shuts down only a recorder that is still initialised, so a test may call Shutdown itself. The
  // window and the COM apartment of world still exist at this point.
  ~GDataRecorderTest() override {
    if (recorder.Initialized) recorder.Shutdown();
  }

  // The server has to be registered and reset before Initialize looks for it. The function returns
  // void because the ASSERT macros leave it with a plain return.
  void Start() {
    world.StartServer();
    ASSERT_EQ(recorder.Initialize(), 0);
    ASSERT_TRUE(recorder.Initialized);
  }

  // 20:15 to 21:45 local time, 19:15 UTC at the server.
  static TSIFI Evening(std::int32_t Kanum, const std::string& Title = "Abend Show") {
    TSIFI item;
    item.Kanum = Kanum;
    item.Title = Title;
    item.ShortDesc = "Kurz";
    item.Genre = 3;
    item.TimeStart = EncodeDate(2030, 1, 5) + EncodeTime(20, 15, 0, 0);
    item.TimeEnd = EncodeDate(2030, 1, 5) + EncodeTime(21, 45, 0, 0);
    return item;
  }

  // Needs code and text to match in the same line, and leaves the list as it is, so a test can ask
  // repeatedly.
  bool Pending(std::int32_t Code, const std::string& Text) const {
    for (const TRecorderLine& line : recorder.PendingErrors) {
      if (line.Value == Code && line.Text == Text) return true;
    }
    return false;
  }
  // Compares the text alone. A test that cares about a log line's code has to walk ErrorLog
  // itself.
  bool Logged(const std::string& Text) const {
    for (const TRecorderLine& line : recorder.ErrorLog) {
      if (line.Text == Text) return true;
    }
    return false;
  }

  // Declared before recorder so that it is built first and destroyed last: the recorder never
  // outlives the window and the COM apartment it works with.
  TGDataWorld world;
  TRecorderGData recorder;
};

TEST(GDataServerResults, MapToRecorderCodes) {
  // Codes 1, 2, 5 and 8 are added to 281005000, so 5 gives 281005005. 9 and -1 end at 281005001,
  // the same as code 1, and 0 stays success.
  const std::pair<std::int32_t, std::int32_t> cases[] = {
      {0, 0},         {1, 281005001}, {2, 281005002}, {5, 281005005},
      {8, 281005008}, {9, 281005001}, {-1, 281005001}};
  for (const auto& [code, expected] : cases) EXPECT_EQ(MapServerResult(code), expected) << code;
}

TEST_F(GDataRecorderTest, WithoutTheServerNothingIsInitialised) {
  // StartServer was not called, so the registry in this test's own folder holds no server and
  // connecting has to fail.
  EXPECT_EQ(recorder.Initialize(), 281005036);
  EXPECT_FALSE(recorder.Initialized);
  EXPECT_TRUE(Pending(281005036, "Connecting to DaViDeo server, if application hangs please reboot system."));
  EXPECT_TRUE(Logged("connecting to DaViDeo server, if application hangs please reboot system"));
  EXPECT_EQ(recorder.ServerInfo(), "");
  TSIFI item = Evening(512);
  // The item itself is valid. Adding, deleting and reading all refuse with the same code because
  // the recorder is not initialised.
  EXPECT_EQ(recorder.AddRecord(item), 281003002);
  EXPECT_EQ(recorder.DeleteRecord(item), 281003002);
  EXPECT_EQ(recorder.EnumerateItems(), 281003002);
}

TEST_F(GDataRecorderTest, RegistersAsAClientAndReadsTheVersion) {
  world.StartServer();
  TBStr info("DaViDeo TV/Video Server 2.1");
  // The number splits bytewise into 2, 1, 3 and 5, which the recorder shows as "2.1  3  build 5".
  // It has to be set before Initialize, after which the test reads it from the recorder.
  world.control->SetVersion(0x02010305, info.Get());
  ASSERT_EQ(recorder.Initialize(), 0);
  // StartServer left a server without clients, so the recorder's registration is the first one and
  // gets ID 1.
  EXPECT_EQ(recorder.ClientId(), 1);
  EXPECT_EQ(recorder.VersionText(), "2.1  3  build 5");
  EXPECT_EQ(recorder.ServerInfo(), "DaViDeo TV/Video Server 2.1");
  LONG clients = 0;
  world.control->GetClientCount(&clients);
  EXPECT_EQ(clients, 1);

  // Shutdown must also take the registration back: the server's client count falls from 1 to 0.
  recorder.Shutdown();
  EXPECT_FALSE(recorder.Initialized);
  world.control->GetClientCount(&clients);
  EXPECT_EQ(clients, 0);
}

// Follows one recording through both conversions: 20:15 local is planned as 19:15 UTC with 90
// minutes, and reading it back must give 20:15 to 21:45 again.
TEST_F(GDataRecorderTest, PlansInUtcAndReadsTheRecordingsBackInLocalTime) {
  Start();
  TSIFI item = Evening(512);
  ASSERT_EQ(recorder.AddRecord(item), 0);
  ASSERT_EQ(recorder.EnumerateItems(), 0);
  ASSERT_TRUE(recorder.Items.has_value());
  ASSERT_EQ(recorder.Items->size(), 1u);
  const TSIFI& read = *recorder.Items->front();
  EXPECT_EQ(read.Kanum, 512);
  EXPECT_EQ(read.Title, "Abend Show");
  EXPECT_TRUE(SameTime(read.TimeStart, item.TimeStart));
  EXPECT_TRUE(SameTime(read.TimeEnd, item.TimeEnd));

  // The server keeps the start in UTC, the minutes and the channel.
  TDaViDeoServer other;
  // A second connection shows what the server itself holds, without the recorder's conversion to
  // local time.
  other.Connect();
  EXPECT_TRUE(SameTime(other.GetRecordingStart(0), EncodeDate(2030, 1, 5) + EncodeTime(19, 15, 0, 0)));
  EXPECT_EQ(other.GetRecordingDuration(0), 90);

  // The same recording again collides.
  EXPECT_EQ(recorder.AddRecord(item), 281005002);
  // The message names the times as the item has them, in local time, not in the server's UTC.
  EXPECT_TRUE(Pending(281005002, "record creation failed " + DateTimeText(item.TimeStart) + " " +
                                     DateTimeText(item.TimeEnd) + " Abend Show"));

  // The item that was planned also serves for deleting. Afterwards Items is an empty list, not an
  // unset one, because the read itself succeeded.
  ASSERT_EQ(recorder.DeleteRecord(item), 0);
  ASSERT_EQ(recorder.EnumerateItems(), 0);
  EXPECT_TRUE(recorder.Items->empty());
}

TEST_F(GDataRecorderTest, ScriptedServerCodesBecomeRecorderErrors) {
  Start();
  TSIFI item = Evening(512);
  // A scripted result serves the next call only, so each call below gets its own. 9 arrives as the
  // general 281005001, while 5 and 3 keep their number in the last digits.
  world.control->ScriptResult(9);
  EXPECT_EQ(recorder.AddRecord(item), 281005001);
  world.control->ScriptResult(5);
  EXPECT_EQ(recorder.AddRecord(item), 281005005);
  world.control->ScriptResult(3);
  EXPECT_EQ(recorder.DeleteRecord(item), 281005003);
  EXPECT_TRUE(Pending(281005003, "record deletion failed " + DateTimeText(item.TimeStart) + " " +
                                     DateTimeText(item.TimeEnd) + " Abend Show"));
}

TEST_F(GDataRecorderTest, DeletingWhatTheServerDoesNotKnowCountsAsDone) {
  Start();
  TSIFI item = Evening(512);
  // Counted after Start, so lines that Initialize may have left do not disturb the comparison at
  // the end.
  const std::size_t lines = recorder.PendingErrors.size();
  // MapServerResult would turn 8 into 281005008. DeleteRecord reports success instead and adds no
  // error line, since the recording is gone either way.
  world.control->ScriptResult(8);
  EXPECT_EQ(recorder.DeleteRecord(item), 0);
  // And without a script: nothing planned, nothing found.
  EXPECT_EQ(recorder.DeleteRecord(item), 0);
  EXPECT_EQ(recorder.PendingErrors.size(), lines);
}

TEST_F(GDataRecorderTest, AFailingServerGivesTheAccessError) {
  Start();
  TSIFI item = Evening(512);
  ASSERT_EQ(recorder.AddRecord(item), 0);
  // Unlike a scripted result, the failure stays in force, so the following calls and the shutdown
  // meet it too.
  world.control->ScriptFailure(E_FAIL);
  EXPECT_EQ(recorder.AddRecord(item), 281005038);
  EXPECT_TRUE(Pending(281005038, "OLE access error DaViDeo"));
  EXPECT_EQ(recorder.EnumerateItems(), 281005038);
  EXPECT_TRUE(Pending(281005038, "OLE access error DaViDeo on syncronizing entries"));
  // Items is set even though the read failed. Only the result of EnumerateItems tells a failed
  // read from a server without recordings.
  EXPECT_TRUE(recorder.Items.has_value());
  // The release fails as well; the recorder still shuts down.
  recorder.Shutdown();
  EXPECT_FALSE(recorder.Initialized);
  ASSERT_FALSE(recorder.ErrorLog.empty());
  bool closing = false;
  // Searches the whole log for one line with both this text and this code, because other failures
  // may have logged lines around it.
  for (const TRecorderLine& line : recorder.ErrorLog) closing |= line.Text == "Closing DaViDeo server." && line.Value == 281005037;
  EXPECT_TRUE(closing);
}

TEST_F(GDataRecorderTest, ChangesOfOtherClientsAskForASync) {
  Start();
  // The request for a sync reaches the window as a posted message, so this can only turn true
  // after Deliver has passed the server's events to the recorder.
  const auto synced = [this] { return world.WasPosted(WM_QV_RECORDEREVENT, reSynchronise, GDataRecorderId); };
  // Its own change, announced by the server, is no news.
  TSIFI item = Evening(512);
  ASSERT_EQ(recorder.AddRecord(item), 0);
  world.control->FireNotify(recorder.ClientId(), dnmDeleted, 1);
  world.Deliver(recorder);
  EXPECT_FALSE(synced());

  // Another client plans through the server.
  TDaViDeoServer other;
  other.Connect();
  // Registering gives this connection a client ID of its own, by which the recorder can tell its
  // change from one of its own.
  const LONG otherId = other.RegisterClient("Fremd");
  EXPECT_EQ(other.AddRecording({2030, 1, 6, 10, 0}, 30, 777, 0, "Fremde Sendung", ""), 0);
  world.Deliver(recorder);
  EXPECT_TRUE(synced());
  other.UnregisterClient(otherId);
}

TEST_F(GDataRecorderTest, NotificationsByMode) {
  Start();
  recorder.DebugInfo = true;
  // No such client is registered. The number only has to differ from the recorder's own ID.
  const LONG other = recorder.ClientId() + 1;
  world.control->FireNotify(other, dnmBusy, 0);
  world.control->FireNotify(other, dnmCommand, 1);
  world.control->FireNotify(other, dnmCommand, 2);
  world.control->FireNotify(other, dnmCommand, 3);
  world.control->FireNotify(other, dnmChannelSwitched, 4711);
  // The recorder's own switch to 512 must not come back as a request, while the other client's
  // switch to 4711 is passed on.
  world.control->FireNotify(recorder.ClientId(), dnmChannelSwitched, 512);
  // No expectation belongs to mode 99; delivery merely has to get past it.
  world.control->FireNotify(other, 99, 0);
  world.Deliver(recorder);
  // WasPosted searches everything collected, so these checks show that each message came, not in
  // which order.
  EXPECT_TRUE(Pending(0, "Recorder busy, try again later."));
  EXPECT_TRUE(world.WasPosted(WM_QV_STARTCOMMAND, scApplicationWindows, 1));
  EXPECT_TRUE(world.WasPosted(WM_QV_STARTCOMMAND, scApplicationWindows, 0));
  EXPECT_TRUE(world.WasPosted(WM_QV_RECORDEREVENT, reSynchronise, GDataRecorderId));
  EXPECT_TRUE(world.WasPosted(WM_QV_RECCHANNELBYPOS, 4711, GDataRecorderId));
  EXPECT_FALSE(world.WasPosted(WM_QV_RECCHANNELBYPOS, 512, GDataRecorderId));
  // The line belongs to the channel switch to 4711, so dnmChannelSwitched is logged as mode 7.
  EXPECT_TRUE(Logged("got Event from ClientID " + std::to_string(other) + " (Mode:7  ID:4711)"));
}

TEST_F(GDataRecorderTest, InformationRequestsAreAnsweredWithTheSameRequestId) {
  Start();
  const TDateTime localStart = EncodeDate(2030, 1, 5) + EncodeTime(20, 15, 0, 0);
  TDateTime askedFor = 0;
  // Knows a single broadcast, on channel 512 with mode 0. The request for 999 gets nullptr and so
  // tests the answer for a broadcast that is not found.
  recorder.OnFindBroadcast = [&](std::int32_t Kanum, std::int32_t Mode, TDateTime Time) -> std::unique_ptr<TSIFI> {
    askedFor = Time;
    if (Kanum != 512 || Mode != 0) return nullptr;
    auto cast = std::make_unique<TSIFI>();
    cast->Kanum = Kanum;
    cast->Title = "Tatort";
    cast->OrigTitle = "Crime Scene";
    cast->ShortDesc = "Kurz";
    cast->LongDesc = "Lang";
    cast->Genre = 7;
    cast->TimeStart = localStart;
    // 90.0 / 1440 is 90 minutes as a part of a day, and comes back as 90 in the reply's Minutes.
    cast->TimeEnd = localStart + 90.0 / 1440;
    return cast;
  };
  const TDateTime utc = EncodeDate(2030, 1, 5) + EncodeTime(19, 15, 0, 0);
  // The arguments are the asking client, the request ID, the channel number and the start in UTC.
  // The callback must be asked for 20:15 local time.
  world.control->FireInfoRequest(5, 41, 512, utc);
  world.control->FireInfoRequest(5, 42, 999, utc);
  world.Deliver(recorder);
  EXPECT_TRUE(SameTime(askedFor, localStart));

  const auto replies = world.Replies();
  // Ends the test on any other count, so the indexes 0 and 1 below are valid.
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(replies[0].RequestId, 41);
  EXPECT_EQ(replies[0].Kanum, 512);
  EXPECT_TRUE(SameTime(replies[0].Start, utc));
  EXPECT_EQ(replies[0].Minutes, 90);
  EXPECT_EQ(replies[0].Genre, 7);
  EXPECT_EQ(replies[0].Title, "Tatort");
  EXPECT_EQ(replies[0].OrigTitle, "Crime Scene");
  EXPECT_EQ(replies[0].LongDesc, "Lang");
  EXPECT_TRUE(Logged("Processed EPG info from GData client 5 requestID 41"));

  // A broadcast that is not found is still answered, under its own request ID and with zeros in
  // the number fields.
  EXPECT_EQ(replies[1].RequestId, 42);
  EXPECT_EQ(replies[1].Kanum, 0);
  EXPECT_EQ(replies[1].Start, 0);
  EXPECT_EQ(replies[1].Minutes, 0);
  EXPECT_EQ(replies[1].Genre, 0);
  for (const std::string& text : {replies[1].Title, replies[1].OrigTitle, replies[1].ShortDesc, replies[1].LongDesc})
    EXPECT_EQ(text, "");
  EXPECT_TRUE(Logged("EPG info requested but not available"));
}

TEST_F(GDataRecorderTest, SwitchesTheServersChannel) {
  Start();
  TSIFI item = Evening(512);
  // The channel comes from the second argument: the server must switch to 4711, not to the item's
  // 512.
  EXPECT_EQ(recorder.SwitchChannel(0, 4711, item), 0);
  LONG kanum = 0;
  world.control->GetSwitchedKanum(&kanum);
  EXPECT_EQ(kanum, 4711);
}

}  // namespace
}  // namespace qv::test
