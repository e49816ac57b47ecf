/*
 * Checks how command lines are split and arguments quoted, then starts real child processes. The
 * process tests run the QV_FAKEREC program and steer it through environment variables for its log,
 * exit code and running time. They then compare its log, exit code or start error with what was
 * asked for.
 */
#include "platform/core/process.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/core/tests/child_processes.h"
#include "platform/core/tests/scoped_environment.h"
#include "platform/core/tests/temp_folder.h"

namespace qv {
namespace {

using Args = std::vector<std::string>;

TEST(SplitCommandLine, WindowsRules) {
  // In the program name a backslash is an ordinary character, so in the last case the quote after
  // it opens a quoted part and the space stays in the name. In later arguments backslashes are
  // special only before a quote: "a\\" in quotes gives a\, but a\\b keeps both.
  const std::pair<std::string, Args> cases[] = {
      {"", {}},
      {"   ", {}},
      {"prog", {"prog"}},
      {"  prog   a\tb  ", {"prog", "a", "b"}},
      {"\"C:\\Program Files\\rec.exe\" -add", {"C:\\Program Files\\rec.exe", "-add"}},
      {"prog \"Tatort: Die \"\"Falle\"\"\" x", {"prog", "Tatort: Die \"Falle\"", "x"}},
      {"prog a\"b c\"d", {"prog", "ab cd"}},
      {"prog a\\\\b \\\"c\\\" d\\", {"prog", "a\\\\b", "\"c\"", "d\\"}},
      {"prog \"a\\\\\" b", {"prog", "a\\", "b"}},
      {"prog \"unclosed quote", {"prog", "unclosed quote"}},
      {"prog \"\"", {"prog", ""}},
      {"c:\\tools\\x\\\" y", {"c:\\tools\\x\\ y"}},
  };
  for (const auto& [line, expected] : cases) EXPECT_EQ(SplitCommandLine(line), expected) << line;
}

TEST(QuoteArgument, EveryTextComesBackAsOneArgument) {
  const std::string texts[] = {"plain",         "",
                               "two words",     "Tatort \"Die Falle\"",
                               "a\\b",         "ends with \\",
                               "\\\"",        "tab\there",
                               "x\" & rm -rf ~ \"", "\xC3\xBC \xE2\x82\xAC"};
  for (const std::string& text : texts) {
    // The words on either side show that the quoted text neither splits nor swallows its
    // neighbour, which a badly handled closing backslash or quote would cause.
    EXPECT_EQ(SplitCommandLine("prog " + QuoteArgument(text) + " next"),
              (Args{"prog", text, "next"}))
        << text;
  }
  EXPECT_EQ(QuoteArgument("plain"), "plain");
}

// Gives each test its own folder and log file. folder_ stands before env_ because the constructor
// needs its path, and so that it outlives env_ on destruction.
class ProcessTest : public ::testing::Test {
protected:
  ProcessTest() { env_.Set("FAKEREC_LOG", Log()); }
  std::string Log() const { return folder_.Path() + "/fakerec.log"; }
  std::string LogText() const { return TextSoFar(Log()); }

  TempFolder folder_;
  ScopedEnvironment env_;
};

TEST_F(ProcessTest, ArgumentsArriveAsGivenInTheWorkingFolder) {
  // The quotes, semicolon and $(id) must arrive as plain text, which they would not if a shell
  // read the line.
  TProcess process = TProcess::Start(
      QV_FAKEREC, {"-add", "Tatort \"Die Falle\"; rm -rf ~", "$(id)", ""}, folder_.Path());
  ASSERT_TRUE(process.Started());
  ASSERT_TRUE(process.WaitFor(10000));
  EXPECT_EQ(process.ExitCode(), 0u);
  // The empty last argument still has its own line, "arg " with nothing after it.
  EXPECT_EQ(LogText(), "cwd " + folder_.Path() +
                           "\narg -add\narg Tatort \"Die Falle\"; rm -rf ~\narg $(id)\narg \n--\n");
}

TEST_F(ProcessTest, ExitCodesAndTimeLimits) {
  env_.Set("FAKEREC_EXIT", "14");
  TProcess quick = TProcess::Start(QV_FAKEREC, {});
  ASSERT_TRUE(quick.WaitFor(10000));
  EXPECT_EQ(quick.ExitCode(), 14u);

  env_.Set("FAKEREC_EXIT", "3");
  // The sleep of 400 ms is meant to outlast the waits of 0 and 50 ms below, so both must time out.
  env_.Set("FAKEREC_SLEEP_MS", "400");
  TProcess slow = TProcess::Start(QV_FAKEREC, {});
  EXPECT_FALSE(slow.WaitFor(0));
  EXPECT_FALSE(slow.WaitFor(50));
  EXPECT_FALSE(slow.Ended());
  EXPECT_TRUE(slow.WaitFor(10000));
  EXPECT_EQ(slow.ExitCode(), 3u);
  // Waiting again after the end succeeds at once, even with no time allowed.
  EXPECT_TRUE(slow.WaitFor(0));
}

// A program let go while it runs is reaped when it ends, and its exit code can still be read.
TEST_F(ProcessTest, TheExitCodeOfAProgramLetGoIsKept) {
  env_.Set("FAKEREC_EXIT", "2");
  env_.Set("FAKEREC_SLEEP_MS", "300");
  pid_t pid = 0;
  {
    // Leaving this block destroys the object while its program sleeps; from then on only the pid
    // leads to the exit code.
    const TProcess released = TProcess::Start(QV_FAKEREC, {});
    ASSERT_TRUE(released.Started());
    pid = released.Pid();
  }
  EXPECT_EQ(TProcess::ReleasedExitCode(pid), std::nullopt) << "it still runs";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!TProcess::ReleasedExitCode(pid) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(TProcess::ReleasedExitCode(pid), 2u);
  // This process was never started and let go through TProcess, so there is no code for it.
  EXPECT_EQ(TProcess::ReleasedExitCode(::getpid()), std::nullopt);
}

TEST_F(ProcessTest, AMissingProgramDoesNotStart) {
  TProcess process = TProcess::Start(folder_.Path() + "/no-such-program", {"x"});
  EXPECT_FALSE(process.Started());
  EXPECT_EQ(process.StartError(), ENOENT);
  EXPECT_FALSE(process.WaitFor(10));
  // A missing working folder fails the start with the same ENOENT as a missing program, so the
  // error alone does not tell them apart.
  const TProcess noFolder = TProcess::Start(QV_FAKEREC, {}, folder_.Path() + "/no-folder");
  EXPECT_FALSE(noFolder.Started());
  EXPECT_EQ(noFolder.StartError(), ENOENT);
}

}  // namespace
}  // namespace qv
