// The video-recorder program recorder against the fake IRdeoX in its own process.
#include "recording/irdeox/recorder_irdeox.h"

#include <gtest/gtest.h>

#include "foundation/time/date_time_utils.h"
#include "platform/ipc/tests/peer_run.h"
#include "recording/recorders/recorder_errors.h"
#include "recording/irdeox/tests/fake_irdeox.h"
#include "recording/recorders/tests/notify_window_stand_in.h"

namespace qv {
namespace {

// What News() below must look like on its way to IRdeoX; the two have to be changed together.
const std::string NewsText = "rec_item[0];titel=>News<;kanum=0012345;start=241220082015;stop=241220082100;";

TSIFI News() {
  TSIFI item;
  item.Title = "News";
  item.Kanum = 12345;
  item.TimeStart = EncodeDate(2008, 12, 24) + EncodeTime(20, 15, 0, 0);
  item.TimeEnd = EncodeDate(2008, 12, 24) + EncodeTime(21, 0, 0, 0);
  return item;
}

class IRdeoTest : public ::testing::Test {
protected:
  IRdeoTest() { recorder_.ProgramVersion = "7.0"; }
  TRecorderIRdeoVCR recorder_;
  TNotifyWindowStandIn notify_{recorder_};
};

TEST_F(IRdeoTest, CommandsCarryTheirTextWithOneTrailingNul) {
  // The first argument is the fake's answer to the commands it gets; 1 means taken.
  FakeIRdeoX fake({"1", ""});
  ASSERT_EQ(recorder_.Initialize(), 0);
  TSIFI news = News();
  EXPECT_EQ(recorder_.AddRecord(news), 0);
  // The explicit length keeps the NUL inside the title, which must arrive as "A B".
  news.Title = std::string("A\0B", 3);
  EXPECT_EQ(recorder_.DeleteRecord(news), 0);
  EXPECT_EQ(recorder_.SwitchChannel(0, 42, news), 0);
  recorder_.Shutdown();
  ASSERT_TRUE(fake.WaitFor("got 2"));
  // The whole output is compared, so an extra, missing or reordered command fails the test too.
  // The fake prints a NUL as a backslash and 0.
  EXPECT_EQ(fake.Output(), "ready\ngot 1 Hello there\\0\ngot 6 " + NewsText +
                               "\\0\ngot 7 rec_item[0];titel=>A B<;kanum=0012345;start=241220082015;stop=241220082100;"
                               "\\0\ngot 8 0000042\\0\ngot 2 Bye\\0\n");
}

TEST_F(IRdeoTest, ARefusedItemIsAnErrorAndAMissingProgramANoticeOnce) {
  // No fake is running yet, so the window search finds nothing.
  EXPECT_EQ(recorder_.Initialize(), RecClientNotFound);
  ASSERT_EQ(recorder_.PendingErrors.size(), 1u);
  EXPECT_EQ(recorder_.PendingErrors[0].Value, RecClientNotFound);
  EXPECT_EQ(recorder_.PendingErrors[0].Text, "");
  TSIFI news = News();
  // Refused before anything is sent, so no notice is used up here.
  EXPECT_EQ(recorder_.AddRecord(news), RecNotInitiated);
  EXPECT_EQ(recorder_.EnumerateItems(), RecNotInitiated);

  FakeIRdeoX fake({"5", ""});
  recorder_.PendingErrors.clear();
  ASSERT_EQ(recorder_.Initialize(), 0);
  // The fake answers 5, which is neither 0 nor 1.
  EXPECT_EQ(recorder_.AddRecord(news), RecCallRefused);
  fake.Kill();
  // With the program killed no answer comes, which SendCommand turns into 0: both calls succeed,
  // and the two together leave a single notice.
  EXPECT_EQ(recorder_.AddRecord(news), 0);
  EXPECT_EQ(recorder_.DeleteRecord(news), 0);
  ASSERT_EQ(recorder_.PendingErrors.size(), 1u);
  EXPECT_EQ(recorder_.PendingErrors[0].Value, 0);
  EXPECT_NE(recorder_.PendingErrors[0].Text.find("nachtr\xC3\xA4glich"), std::string::npos);
}

// The lines of the fake's output that begin with Prefix, in order.
std::vector<std::string> LinesOf(const std::string& Output, const std::string& Prefix) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  // A last line without its line feed is left out, as the fake may still be writing it.
  for (std::size_t end; (end = Output.find('\n', begin)) != std::string::npos; begin = end + 1) {
    const std::string line = Output.substr(begin, end - begin);
    if (line.rfind(Prefix, 0) == 0) lines.push_back(line);
  }
  return lines;
}

// The default times are valid, so such an item gets past the time check and reaches the request
// handlers.
QString ItemText(const std::string& Title, const std::string& Times = "start=241220082015;stop=241220082100;") {
  return QString::fromStdString("rec_item[0];titel=>" + Title + "<;kanum=0012345;" + Times);
}

TEST_F(IRdeoTest, TheProgramsCommandsAreHandledAndAnsweredAtOnce) {
  std::vector<std::string> requests;
  // The handler's result decides the answer: "Gut" returns 0 and is answered with 1, "Doppelt"
  // returns an error and is answered with 0.
  recorder_.OnRecordRequest = [&](TSIFI& Item, std::int32_t) {
    requests.push_back("record " + Item.Title);
    return Item.Title == "Gut" ? 0 : RecCastAlreadyRecorded;
  };
  recorder_.OnDeleteRequest = [&](TSIFI& Item, std::int32_t) {
    requests.push_back("delete " + Item.Title);
    return 0;
  };
  // The fake sends each command synchronously and takes nothing meanwhile: a reply sent from
  // inside one of them would wait out the 10 s answer time, past WaitFor's own deadline.
  FakeIRdeoX fake({"1", "rec_item[0];titel=>Eins<;|falsch|rec_item[0];titel=>Zwei<;",
                   "1", "Hallo", "6", ItemText("Gut"), "6", ItemText("Doppelt"), "7", ItemText("Weg"),
                   "6", "kein Eintrag", "6", "rec_item", "6", ItemText("Verkehrt", "start=241220082100;stop=241220082015;"),
                   "8", "12345", "8", "zwoelf", "3", "Band voll", "11", "", "12", "", "10", ""});
  // The replies come from the outbox after the script's commands, so both the version and the list
  // must have arrived before the output is compared.
  ASSERT_TRUE(fake.WaitFor("got 9 7.0"));
  ASSERT_TRUE(fake.WaitFor("sent 4 1"));
  // Every command answered without waiting on the fake, whose own answers follow its script.
  EXPECT_EQ(LinesOf(fake.Output(), "sent"),
            (std::vector<std::string>{"sent 1 1", "sent 6 1", "sent 6 0", "sent 7 1", "sent 6 0", "sent 6 0",
                                      "sent 6 0", "sent 8 1", "sent 8 1", "sent 3 1", "sent 11 1", "sent 12 1",
                                      "sent 10 1", "sent 9 1", "sent 4 1"}))
      << fake.Output();
  // Command 1 queues 1, 10 and 5, and the script's last command, 10, queues 9. They arrive in the
  // order they were posted.
  EXPECT_EQ(LinesOf(fake.Output(), "got"),
            (std::vector<std::string>{"got 1 \\0", "got 10 \\0", "got 5 \\0", "got 9 7.0\\0"}));
  EXPECT_TRUE(recorder_.Initialized);
  EXPECT_EQ(requests, (std::vector<std::string>{"record Gut", "record Doppelt", "delete Weg"}));
  int refused = 0;
  // "kein Eintrag" is answered with 0 as well but adds no error, because it is no item at all.
  for (const TRecorderLine& line : recorder_.PendingErrors) refused += line.Value == RecWrongTime ? 1 : 0;
  EXPECT_EQ(refused, 2) << "the bare item and the one that stops before it starts";
  // The version is kept as received, with its closing NUL.
  EXPECT_EQ(recorder_.ClientVersion, std::string("3.1\0", 4));
  ASSERT_TRUE(recorder_.Items);
  // Three lines were sent; "falsch" is no item text and is dropped.
  ASSERT_EQ(recorder_.Items->size(), 2u);
  EXPECT_EQ((*recorder_.Items)[1]->Title, "Zwei");
  EXPECT_EQ(recorder_.ErrorLog.back().Text, "Band voll");

  ProcessMessages();
  std::vector<std::pair<UINT, WPARAM>> posted;
  for (const TRecorderMessage& message : notify_.Posted) posted.emplace_back(message.Msg, message.WParam);
  // The unreadable "zwoelf" posts no channel switch, so 12345 stands alone. reApplyItems comes
  // last because the list answers the queued command 5.
  EXPECT_EQ(posted, (std::vector<std::pair<UINT, WPARAM>>{{WM_QV_RECORDEREVENT, reInitialisePass},
                                                          {WM_QV_RECCHANNELBYPOS, 12345},
                                                          {WM_QV_SHOWMAINWINDOW, mwrRecorder},
                                                          {WM_QV_RECORDEREVENT, reApplyItems}}));
}

TEST_F(IRdeoTest, AProgramClaimingToBeIRdeoXIsIgnored) {
  // No IRdeoX window exists yet, so there is no owner the sender could match.
  EXPECT_EQ(RunPeer(Fake, {"forge", StandInClass, StandInTitle, "11", ""}).Output, "sent 11 0\n");
  FakeIRdeoX fake({"1", ""});
  EXPECT_EQ(RunPeer(Fake, {"forge", StandInClass, StandInTitle, "8", "12345"}).Output, "sent 8 0\n");
  // Were this command 1 accepted, Initialized would become true and the real fake would receive
  // queued commands. The checks below rule out both.
  EXPECT_EQ(RunPeer(Fake, {"forge", StandInClass, StandInTitle, "1", ""}).Output, "sent 1 0\n");
  ProcessMessages();
  EXPECT_TRUE(notify_.Posted.empty());
  EXPECT_FALSE(recorder_.Initialized);
  EXPECT_EQ(fake.Output(), "ready\n");
}

}  // namespace
}  // namespace qv
