// The media-centre recorder against the fake recorder program in its own process.
#include "recording/tellmar/recorder_tellmar.h"

#include <gtest/gtest.h>

#include <QThread>
#include <filesystem>

#include "foundation/files/global_paths.h"
#include "foundation/time/date_time_utils.h"
#include "platform/core/registry.h"
#include "platform/core/tests/scoped_environment.h"
#include "platform/core/tests/child_processes.h"
#include "platform/core/tests/temp_folder.h"
#include "platform/core/whole_file.h"
#include "platform/ipc/tests/peer_run.h"
#include "recording/marks/rec_item_text.h"
#include "recording/recorders/recorder_errors.h"
#include "recording/recorders/tests/notify_window_stand_in.h"

namespace qv {
namespace {

// Lets the event loop run, for timers and posted messages.
void SpinEventLoop(int Ms) {
  // Only the single-shot timer ends exec(), so the loop handles events for about Ms milliseconds
  // before the test goes on.
  QEventLoop loop;
  QTimer::singleShot(Ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// The recorder is given the file name with its extension; the peers started below with RunPeer or
// QProcess take the bare QV_FAKETELLVOX path.
const std::string FakeProgram = std::string(QV_FAKETELLVOX) + ".exe";

// Every item has the same slot, 24.12.2008 from 20:15 to 21:00, so the tests can write the
// expected dates out as plain text.
TSIFI Item(const std::string& Title, std::int32_t Kanum) {
  TSIFI item;
  item.Title = Title;
  item.Kanum = Kanum;
  item.TimeStart = EncodeDate(2008, 12, 24) + EncodeTime(20, 15, 0, 0);
  item.TimeEnd = EncodeDate(2008, 12, 24) + EncodeTime(21, 0, 0, 0);
  return item;
}

// Quotes inside the title are dropped before one pair is put around it, so a title of two quotes
// ends as an empty quoted argument. The channel is padded to at least seven digits: 12345 becomes
// 0012345, while the eight digits of 12345678 stay whole.
TEST(TellmarParameters, QuotesRemovedOnePairAroundSevenDigitChannel) {
  struct Case {
    std::string Title;
    std::int32_t Kanum;
    std::string Expected;
  };
  const Case cases[] = {
      {"News", 12345, "-add 24.12.2008 20:15 24.12.2008 21:00 0012345 \"News\""},
      {"Der \"Tatort\" heute", 7, "-add 24.12.2008 20:15 24.12.2008 21:00 0000007 \"Der Tatort heute\""},
      {"\"\"", 12345678, "-add 24.12.2008 20:15 24.12.2008 21:00 12345678 \"\""},
      // A closing backslash must not swallow the closing quote.
      {"C:\\", 1, "-add 24.12.2008 20:15 24.12.2008 21:00 0000001 \"C:\\\\\""},
  };
  for (const Case& c : cases) EXPECT_EQ(TellmarParameters("-add", Item(c.Title, c.Kanum)), c.Expected) << c.Title;
}

// Gives each test its own recorder, with the registry root and the fake program's call log pointed
// into a temporary folder. Tests set the recorder file through InitializeWith, then compare return
// codes, recorder state and the log.
class TellmarTest : public ::testing::Test {
protected:
  TellmarTest() {
    TestCoreApplication();
    env_.Set("QUORVANE_REGISTRY_ROOT", folder_.Path() + "/registry");
    env_.Set("QV_FAKETELLVOX_LOG", Log());
    // The key is a global of the whole test process, so the destructor has to put the old value
    // back for the tests that follow.
    savedKey_ = GlobalRegistryKey;
    GlobalRegistryKey = "\\Software\\Ostrel-Systems\\Quorvane";
  }
  ~TellmarTest() override { GlobalRegistryKey = savedKey_; }
  std::string Log() const { return folder_.Path() + "/calls.log"; }
  // A failing ASSERT_EQ leaves only this helper; the calling test still runs on.
  void InitializeWith(const std::string& File) {
    recorder_.SetRecorderFile(File);
    ASSERT_EQ(recorder_.Initialize(), 0);
  }

  // Declared first and so destroyed last, after the recorder and the environment settings that
  // point into it.
  TempFolder folder_;
  ScopedEnvironment env_;
  std::string savedKey_;
  TRecorderTellmar recorder_;
};

// The fake's exit code is set through the environment between the two calls: the add gives 0, the
// delete hands back 3 unchanged. The log has one line per run with the arguments split by bars,
// which shows that date and time arrive as separate arguments and the title as one, without its
// quotes.
TEST_F(TellmarTest, AddAndDeleteRunTheProgramAndGiveItsExitCode) {
  InitializeWith(FakeProgram);
  TSIFI item = Item("Der \"Tatort\"", 12345);
  EXPECT_EQ(recorder_.AddRecord(item), 0);
  env_.Set("QV_FAKETELLVOX_EXIT", "3");
  EXPECT_EQ(recorder_.DeleteRecord(item), 3);
  EXPECT_EQ(TextSoFar(Log()),
            "-add|24.12.2008|20:15|24.12.2008|21:00|0012345|Der Tatort\n"
            "-del|24.12.2008|20:15|24.12.2008|21:00|0012345|Der Tatort\n");
}

TEST_F(TellmarTest, TheProgramIsLookedUpInTheSettingsThenTheUserRegistry) {
  TRegistry registry;
  registry.SetRootKey(HKEY_CURRENT_USER);
  ASSERT_TRUE(registry.OpenKey(GlobalRegistryKey, true));
  registry.WriteString(TellmarRegistryValue, FakeProgram);
  // The recorder file names nothing that exists, so only the registry value can lead to the
  // program, and RecorderFile() must then report that path.
  InitializeWith(folder_.Path() + "/gone.exe");
  EXPECT_TRUE(recorder_.Initialized);
  EXPECT_EQ(recorder_.RecorderFile(), FakeProgram);
  EXPECT_NE(recorder_.ErrorLog.back().Text.find("  Tellmar One: Interface initiated"), std::string::npos);

  // Now neither source names a file: the setting is empty and the registry value points to a
  // missing one.
  registry.WriteString(TellmarRegistryValue, folder_.Path() + "/gone.exe");
  recorder_.SetRecorderFile("");
  EXPECT_EQ(recorder_.Initialize(), RecExternalProgramNotFound);
  EXPECT_FALSE(recorder_.Initialized);
  EXPECT_EQ(recorder_.RecorderFile(), "");
  EXPECT_EQ(recorder_.ErrorLog.back().Text, "Tellmar One setupfile not found!");
  EXPECT_EQ(recorder_.ErrorLog.back().Value, RecExternalProgramNotFound);
  // A recorder that failed to initialise must refuse the command with the same error, and the
  // absent log shows that no program was started.
  TSIFI item = Item("News", 1);
  EXPECT_EQ(recorder_.AddRecord(item), RecExternalProgramNotFound);
  EXPECT_FALSE(std::filesystem::exists(Log()));
}

class TellmarMessages : public TellmarTest {
protected:
  TellmarMessages() {
    // Notes each question as id/mode/start time. Mode 0 finds nothing, any other mode finds
    // "Nachrichten" on the channel asked for, so a test can tell the two kinds of answer apart.
    recorder_.OnFindBroadcast = [this](std::int32_t Id, std::int32_t Mode, TDateTime Time) -> std::unique_ptr<TSIFI> {
      Questions.push_back(std::to_string(Id) + "/" + std::to_string(Mode) + "/" + DateTimeText(Time));
      if (Mode == 0) return nullptr;
      auto next = std::make_unique<TSIFI>(Item("Nachrichten", Id));
      return next;
    };
    InitializeWith(FakeProgram);
  }
  // The text form of an item without a title; its channel and start time are what the callback
  // gets to see.
  std::string Question(std::int32_t Kanum) const {
    std::string text;
    const TSIFI item = Item("", Kanum);
    ItemToText(&item, text);
    return text;
  }
  // Messages alternates message number and text. The tests pass as Answers the number of questions
  // among them: 2 for two questions, 0 when nothing is asked.
  std::string RunWindow(int Answers, const QStringList& Messages) {
    return RunPeer(QStringLiteral(QV_FAKETELLVOX),
                   QStringList{"window", StandInClass, StandInTitle, QString::number(Answers)} + Messages)
        .Output;
  }

  // As a member it exists before the constructor body initialises the recorder, and it goes before
  // recorder_, which belongs to the base class.
  TNotifyWindowStandIn notify_{recorder_};
  std::vector<std::string> Questions;
};

// Message 13 reaches the callback as mode 0 and is answered with the text of a blank item; message
// 14 arrives as mode 1 and gets the found item. Both "sent" lines come before the first answer, so
// a question is accepted at once and answered later.
TEST_F(TellmarMessages, QuestionsAreAnsweredInOrderOnePerStep) {
  ASSERT_TRUE(notify_.Registered());
  std::string empty;
  const TSIFI none;
  ItemToText(&none, empty);
  std::string next;
  const TSIFI found = Item("Nachrichten", 12345);
  ItemToText(&found, next);
  const std::string output = RunWindow(2, {"13", QString::fromStdString(Question(12345)), "14",
                                           QString::fromStdString(Question(12345))});
  EXPECT_EQ(output, "sent 13 1\nsent 14 1\nanswer 13 " + empty + "\nanswer 14 " + next + "\n");
  const std::string at = DateTimeText(EncodeDate(2008, 12, 24) + EncodeTime(20, 15, 0, 0));
  EXPECT_EQ(Questions, (std::vector<std::string>{"12345/0/" + at, "12345/1/" + at}));
  EXPECT_TRUE(recorder_.Queue().empty());
}

// Message 3 becomes a pending message with value 2, and 12 is posted on as WM_QV_SHOWMAINWINDOW.
// Number 99 is accepted too, but leaves neither a pending message nor a post.
TEST_F(TellmarMessages, MessagesAndRequestsFromTheProgramReachTheUserAndTheMainWindow) {
  ASSERT_TRUE(notify_.Registered());
  EXPECT_EQ(RunWindow(0, {"3", "Aufnahme geplant", "12", "", "99", "x"}), "sent 3 1\nsent 12 1\nsent 99 1\n");
  SpinEventLoop(400);  // the timer's steps
  ProcessMessages();
  EXPECT_TRUE(recorder_.Queue().empty());
  ASSERT_EQ(recorder_.PendingMessages.size(), 1u);
  EXPECT_EQ(recorder_.PendingMessages[0].Text, "Aufnahme geplant");
  EXPECT_EQ(recorder_.PendingMessages[0].Value, 2);
  ASSERT_EQ(notify_.Posted.size(), 1u);
  EXPECT_EQ(notify_.Posted[0].Msg, WM_QV_SHOWMAINWINDOW);
}

TEST_F(TellmarMessages, AnotherProgramClaimingToBeTheProgramIsIgnored) {
  ASSERT_TRUE(notify_.Registered());
  // Without the program's window, and with it owned by another process.
  EXPECT_EQ(RunPeer(QStringLiteral(QV_FAKETELLVOX), {"forge", StandInClass, StandInTitle, "3", "x"}).Output,
            "sent 3 0\n");
  // Started as a QProcess of its own because it has to keep its window open while the second peer
  // sends.
  QProcess owner;
  owner.start(QStringLiteral(QV_FAKETELLVOX), {"window", StandInClass, StandInTitle, "1"});
  ASSERT_TRUE(owner.waitForStarted());
  // waitForStarted tells only that the process runs, not that its window exists, so the window is
  // polled for up to 100 times 20 ms, two seconds.
  for (int i = 0; i < 100 && !TRemoteWindow::Find(TellmarWindowClass, TellmarWindowTitle); ++i) {
    QThread::msleep(20);
  }
  EXPECT_EQ(RunPeer(QStringLiteral(QV_FAKETELLVOX), {"forge", StandInClass, StandInTitle, "13",
                                                      QString::fromStdString(Question(5))})
                .Output,
            "sent 13 0\n");
  EXPECT_TRUE(recorder_.Queue().empty());
  EXPECT_TRUE(Questions.empty());
  // The process is ended and waited for here, so that the QProcess object is not destroyed while
  // it still runs.
  owner.kill();
  owner.waitForFinished();
}

}  // namespace
}  // namespace qv
