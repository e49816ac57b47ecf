/*
 * Runs a small helper program, QV_FAKEREC, through TRecorder's three ways of starting programs:
 * waiting for it, running it in the background and handing a command text to the shell. The
 * FAKEREC_ environment variables set the helper's exit code and running time and name the log into
 * which it writes its arguments, so they must be set before the start. Results are then read from
 * return values, that log, ErrorLog and the OnProgramFinished callback.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>

#include "platform/core/clock.h"
#include "platform/core/messages.h"
#include "platform/core/process.h"
#include "platform/core/tests/child_processes.h"
#include "platform/core/tests/pump_until.h"
#include "platform/core/tests/scoped_environment.h"
#include "platform/core/tests/temp_folder.h"
#include "platform/gui/shell_open.h"
#include "recording/recorders/recorder.h"
#include "recording/recorders/recorder_errors.h"

namespace qv {
namespace {

// Members are destroyed in reverse order, so the recorder goes first, while its environment and
// folder still exist.
class RecorderProgramsTest : public ::testing::Test {
protected:
  RecorderProgramsTest() {
    env_.Set("FAKEREC_LOG", Log());
    recorder_.Name = "Testrekorder";
  }
  std::string Log() const { return folder_.Path() + "/fakerec.log"; }
  std::string LogText() const { return TextSoFar(Log()); }
  TempFolder folder_;
  ScopedEnvironment env_;
  TRecorder recorder_;
};

TEST_F(RecorderProgramsTest, RunProgramAndWaitGivesTheExitCodeAndQuotedTitlesStayOneArgument) {
  env_.Set("FAKEREC_EXIT", "7");
  // Blanks, both kinds of quotes and an ampersand would each split or change the argument if
  // QuoteArgument let one through.
  const std::string title = "Tatort: \"Die Falle\" & 'mehr'";
  EXPECT_EQ(recorder_.RunProgramAndWait(QV_FAKEREC, true, "-add " + QuoteArgument(title) + " 5",
                                        1),
            7u);
  // Drops the first log line and compares the rest. Without any line break, find gives npos, npos
  // + 1 is 0, and the whole text is compared.
  EXPECT_EQ(LogText().substr(LogText().find('\n') + 1),
            "arg -add\narg " + title + "\narg 5\n--\n");
  EXPECT_FALSE(recorder_.RunningAndWaiting);
}

TEST_F(RecorderProgramsTest, WaitFalseReturnsZeroForAProgramStillRunning) {
  env_.Set("FAKEREC_SLEEP_MS", "2000");
  env_.Set("FAKEREC_EXIT", "7");
  // The helper would end with 7 after two seconds, so 0 shows that the call did not wait for that
  // code.
  EXPECT_EQ(recorder_.RunProgramAndWait(QV_FAKEREC, false, "", 1), 0u);
}

TEST_F(RecorderProgramsTest, AProgramThatCannotStartOrOutlivesTheLimitIsAFailure) {
  const std::string missing = folder_.Path() + "/Tapewell.exe";
  // Exit codes and the recorder's own failures share one unsigned result, hence the casts of the
  // error constants.
  EXPECT_EQ(recorder_.RunProgramAndWait(missing, true, "-a", 1), std::uint32_t(RecProgramFailed));
  ASSERT_EQ(recorder_.ErrorLog.size(), 1u);
  EXPECT_EQ(recorder_.ErrorLog[0].Text, "Testrekorder failed to excecute program " + missing +
                                            ". Error Code 2");
  EXPECT_EQ(recorder_.ErrorLog[0].Value, RecProgramFailed);

  // A clock that runs a minute per look: the limit passes at once.
  std::atomic<std::int64_t> boot{0};
  // The override refers to boot, so boot has to be declared before it. The first function stays at
  // 0; the second alone moves time on.
  ScopedClockOverride clock({[] { return std::int64_t{0}; }, [&boot] { return boot += 60000; }});
  env_.Set("FAKEREC_SLEEP_MS", "3000");
  EXPECT_EQ(recorder_.RunProgramAndWait(QV_FAKEREC, true, "", 1),
            std::uint32_t(RecProgramTimedOut));
  EXPECT_EQ(recorder_.ErrorLog.back().Value, RecProgramTimedOut);
}

TEST_F(RecorderProgramsTest, RunProgramReportsOnTheMainThread) {
  std::vector<std::pair<bool, std::string>> reports;
  // The callback writes to a local, but recorder_ belongs to the fixture and outlives it, so each
  // run started here is waited for before the body ends.
  recorder_.OnProgramFinished = [&reports](bool success, const std::string& text) {
    reports.emplace_back(success, text);
  };
  recorder_.RunProgram(QV_FAKEREC, "-x", true, 1);
  // The report arrives through the message loop, so the flag is still set here however fast the
  // helper ends.
  EXPECT_TRUE(recorder_.ProgramRunning);
  PumpUntil([&] { return !reports.empty(); });
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], std::make_pair(true, std::string()));
  EXPECT_FALSE(recorder_.ProgramRunning);

  env_.Set("FAKEREC_EXIT", "1");
  recorder_.RunProgram(QV_FAKEREC, "", true, 1);
  PumpUntil([&] { return reports.size() == 2; });
  ASSERT_EQ(reports.size(), 2u);
  // A program that started but ended with 1 counts as failed too.
  EXPECT_FALSE(reports[1].first);

  recorder_.RunProgram(folder_.Path() + "/missing", "", true, 1);
  PumpUntil([&] { return reports.size() == 3; });
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_FALSE(reports[2].first);
  // Unlike the ErrorLog text of RunProgramAndWait, this one does not begin with the recorder's
  // name.
  EXPECT_EQ(reports[2].second, "Failed to excecute program " + folder_.Path() +
                                   "/missing. Error Code 2");
}

TEST_F(RecorderProgramsTest, ANewRunEndsTheOneBeforeAndAFreedRecorderIsNeverCalledBack) {
  env_.Set("FAKEREC_SLEEP_MS", "5000");
  int reports = 0;
  auto recorder = std::make_unique<TRecorder>();
  recorder->OnProgramFinished = [&reports](bool, const std::string&) { ++reports; };
  recorder->RunProgram(QV_FAKEREC, "", true, 1);
  // Starting again reports the first run within the call itself: no messages are pumped before the
  // count is checked.
  recorder->RunProgram(QV_FAKEREC, "", true, 1);
  EXPECT_EQ(reports, 1);  // the first one, ended without its program having ended
  EXPECT_TRUE(recorder->ProgramRunning);
  recorder.reset();
  // Pumping after the reset would deliver a report still waiting in the queue; the count must stay
  // at 1.
  ProcessMessages();
  EXPECT_EQ(reports, 1);
}

TEST_F(RecorderProgramsTest, StartProgramByShell) {
  TFakeShellOpen shell;
  ScopedService<TShellOpen> installed(shell);
  // A program path with a blank, followed by its parameter, all in the program text.
  const std::string folder = folder_.Path() + "/Mein Rekorder";
  std::filesystem::create_directories(folder);
  const std::string program = folder + "/rec";
  std::filesystem::copy_file(QV_FAKEREC, program);
  // The blank in "Mein Rekorder" comes before the one ahead of -open, so cutting at the first
  // blank would miss the program.
  EXPECT_EQ(recorder_.StartProgramByShell(program + " -open", ""), 0);
  // Here a two-byte UTF-8 character separates program and parameter, and the helper must receive
  // -mark without it.
  EXPECT_EQ(recorder_.StartProgramByShell(program + "\xC2\xB3-mark", ""), 0);
  // Both helpers write to the same log in no fixed order, so the wait is for both and each is then
  // looked for separately.
  WaitUntil([this] { return LogText().find("-mark") != std::string::npos && LogText().find("-open") != std::string::npos; }, 5);
  EXPECT_NE(LogText().find("arg -open\n--\n"), std::string::npos);
  EXPECT_NE(LogText().find("arg -mark\n--\n"), std::string::npos);
  EXPECT_TRUE(shell.opened.empty());

  // No file of that name: the whole text goes to the desktop, which reports its error.
  shell.result = SE_ERR_FNF;
  EXPECT_EQ(recorder_.StartProgramByShell(folder_.Path() + "/kein programm da", ""), SE_ERR_FNF);
  EXPECT_EQ(shell.opened, std::vector<std::string>{folder_.Path() + "/kein programm da"});
  shell.result = 0;
  // A 0 from the desktop is a failure there, but 0 from StartProgramByShell means started, so it
  // has to come back as an error code.
  EXPECT_EQ(recorder_.StartProgramByShell(folder_.Path() + "/doc.txt", ""), RecOutOfResources);
}

}  // namespace
}  // namespace qv
