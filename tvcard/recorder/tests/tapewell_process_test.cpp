/*
 * Runs the real Tapewell program against a fake scheduler library and compares its exit code, its
 * output and the tasks it leaves. The fixture first builds a private registry, program folder,
 * channel files and capture folders, which the program finds through environment variables. A
 * table case then plants tasks, scripts the scheduler's answer in the registry, starts the
 * program, waits for it and reads the task file again. The registry and the files are the only
 * links between test and program, so they must be written before a run and read after it.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <span>

#include "peers/fakescheduler/task_store.h"
#include "platform/com/registration.h"
#include "platform/core/registry.h"
#include "platform/core/replace_file.h"
#include "platform/core/tests/scoped_environment.h"
#include "platform/core/tests/temp_folder.h"
#include "platform/core/whole_file.h"
#include "recording/recorders/outside_program.h"
#include "tvcard/setup/channel_table.h"
#include "tvcard/setup/interface_registry.h"
#include "tvcard/setup/name_table.h"

namespace qv {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

// The result is dereferenced unchecked, so pass only dates that exist.
double Date(WORD year, WORD month, WORD day, WORD hour, WORD minute) {
  return *SchedulerDate(year, month, day, hour, minute);
}

// One run: the tasks planted before, the scheduler's scripted result, what Tapewell exits with
// and the tasks it leaves.
struct TTaskCase {
  const char* parameters;
  std::vector<TSchedulerTask> before;
  // 0 lets the fake scheduler judge the task itself: an overlapping task is still refused with a
  // script of 0.
  std::int32_t scriptedResult;
  std::uint32_t exitCode;
  // Compared in order, so list the tasks as the file keeps them.
  std::vector<TSchedulerTask> after;
};

struct TRun {
  std::uint32_t exitCode = 0;
  std::string out;
  std::string err;
};

// Standard output and error of the programs started meanwhile go to files.
class TCapturedOutput {
public:
  TCapturedOutput(const std::string& outPath, const std::string& errPath) {
    // Text still buffered in this process would otherwise be written later, into the capture
    // files.
    std::fflush(stdout);
    std::fflush(stderr);
    Redirect(STDOUT_FILENO, outPath, savedOut_);
    Redirect(STDERR_FILENO, errPath, savedErr_);
  }
  // Puts the old targets back. A program already started keeps its own descriptors on the files,
  // so this object may go while that program still runs.
  ~TCapturedOutput() {
    ::dup2(savedOut_, STDOUT_FILENO);
    ::dup2(savedErr_, STDERR_FILENO);
    ::close(savedOut_);
    ::close(savedErr_);
  }
  // A copy would restore and close the same saved descriptors a second time.
  TCapturedOutput(const TCapturedOutput&) = delete;
  TCapturedOutput& operator=(const TCapturedOutput&) = delete;

private:
  // Saves the old target before dup2 replaces it. The file is emptied on opening, so a run never
  // sees the output of an earlier one. Close-on-exec covers just the descriptor from open; the
  // duplicate on `fd` does not inherit it and so reaches the started program.
  static void Redirect(int fd, const std::string& path, int& saved) {
    saved = ::dup(fd);
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ::dup2(file, fd);
    ::close(file);
  }

  int savedOut_ = -1;
  int savedErr_ = -1;
};

// Compared as a whole with standard output, so wording, blanks and line breaks have to match the
// program's text, which ends without a newline.
const char UsageText[] =
    "\nTapewell.exe Version 1.0\n"
    "\nFunction: Add and delete scheduler entries using Quorvane channel KANUMs."
    "\n         Recorder.exe needs the file channels.dat.\n"
    "\nUsage:"
    "\n Add: Recorder.exe -a -c [KANUM] -t '[title]' -s [yyyy]:[m]:[d]:[h]:[n] -k [k]"
    "\n Delete: Recorder.exe -d -c [KANUM] -s [yyyy]:[m]:[d]:[h]:[n]\n"
    "\n [KANUM] - Quorvane Key Assigned NUMber"
    "\n [title] - program title."
    "\n [yyyy] - start time: year (0000-9999)."
    "\n [m] - start time: month (1-12)."
    "\n [d] - start time: day (1-31)."
    "\n [h] - start time: hour (0-23)."
    "\n [n] - start time: minutes (0-59)."
    "\n [k] - duration in seconds (0-999999).\n"
    "\nError codes:"
    "\n 0 - success."
    "\n 1 - failure: bad parameters."
    "\n 2 - failure: missing or bad channels.dat."
    "\n 3 - failure: missing or bad names.dat."
    "\n 4 - failure: KANUM not in channels.dat."
    "\n 5 - failure: unable to determine capture path."
    "\n 6 - failure: scheduler reports time overlap."
    "\n 7 - failure: scheduler reports start time has past."
    "\n 8 - failure: scheduler reports start time after stop time."
    "\n 9 - failure: scheduler reports invalid task id."
    "\n 10 - failure: scheduler reports invalid pointer."
    "\n 11 - failure: scheduler reports unkown error."
    "\n 12 - failure: scheduler reports not implemented."
    "\n 13 - failure: scheduler reports invalid task."
    "\n 14 - failure: scheduler reports task id exists.";

class TapewellProcessTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::filesystem::create_directories(programFolder_);
    // Must come before the registration and the first key, which would otherwise go to a registry
    // outside the temporary folder.
    env_.Set("QUORVANE_REGISTRY_ROOT", folder_.Path() + "/registry");
    env_.Set("QUORVANE_PROGRAM_DIR", programFolder_);
    ASSERT_EQ(RegisterServerLibrary(QV_FAKESCHEDULER, TRegistrationScope::PerUser, true), 0);
    WriteString(FakeSchedulerKeyPath, "Task file", taskFile_);
    WriteString("\\Software\\Wendrake Systems\\VEXA Sat\\TV Preferences", "Capture directory", satCapture_);
    WriteString("\\Software\\Wendrake Systems\\VEXA WDM\\TV Preferences", "Capture directory", wdmCapture_);
    TRegistry program;
    // Created here because later steps open this key without creating it and expect that to
    // succeed.
    ASSERT_TRUE(program.OpenKey(ProgramKeyPath, true));

    // An entry holds the KANUM, the device type and the channel number. 0000003 is on type 5,
    // which has no capture folder, and so leads to exit code 5.
    CChannelTable channels;
    channels.Add({"0000001", 4, 42});
    channels.Add({"0000002", 11, 7});
    channels.Add({"0000003", 5, 9});
    // A second entry for the same KANUM: the first one counts, so recordings of 0000001 land on
    // channel 42 of type 4, not on 99.
    channels.Add({"0000001", 11, 99});
    ASSERT_TRUE(channels.Save(programFolder_ + "/channels.dat"));
    CNameTable names;
    names.SetName(42, "Das Erste");
    names.SetName(7, "ZDF");
    names.SetName(9, "Test");
    ASSERT_TRUE(names.Save(programFolder_ + "/names.dat"));
  }

  // Creates the key when it is missing. A failed assertion leaves only this helper; the calling
  // test goes on.
  static void WriteString(const std::string& key, const char* name, const std::string& value) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(key, true));
    reg.WriteString(name, value);
  }
  // Opens the key without creating it, so it works only after SetUp has stored the task file's
  // path there. The result stays in force for later runs until it is overwritten.
  static void Script(const char* name, std::int32_t result) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(FakeSchedulerKeyPath, false));
    reg.WriteInteger(name, result);
  }

  TRun Run(const std::string& parameters) {
    TRun run;
    TProcess process;
    {
      // The redirection is needed only while the program starts; when the block ends, this process
      // has its own output back before it waits and reports failures.
      const TCapturedOutput captured(folder_.Path() + "/out.txt", folder_.Path() + "/err.txt");
      process = StartOutsideProgram(QV_TAPEWELL, parameters);
    }
    EXPECT_TRUE(process.Started()) << parameters;
    EXPECT_TRUE(process.WaitFor(60000)) << parameters;
    run.exitCode = process.ExitCode();
    // Read only after the wait, when the program has written everything it is going to write.
    run.out = ReadWholeFileText(folder_.Path() + "/out.txt");
    run.err = ReadWholeFileText(folder_.Path() + "/err.txt");
    return run;
  }

  // Bad parameters print the usage; nothing else prints, with the diagnostics off.
  void RunCases(std::span<const TTaskCase> cases, const char* scriptedValue) {
    // Tasks and scripted result are set anew for each case, so no case depends on what the one
    // before it left behind.
    for (const TTaskCase& c : cases) {
      SCOPED_TRACE(std::string(c.parameters) + " scripted " + std::to_string(c.scriptedResult));
      ASSERT_TRUE(SaveSchedulerTasks(taskFile_, c.before));
      Script(scriptedValue, c.scriptedResult);
      const TRun run = Run(c.parameters);
      EXPECT_EQ(run.exitCode, c.exitCode);
      EXPECT_EQ(run.out, c.exitCode == 1 ? UsageText : "");
      EXPECT_EQ(run.err, "");
      EXPECT_THAT(LoadSchedulerTasks(taskFile_), ElementsAreArray(c.after));
    }
  }

  // A task as Tapewell plans it on channel 42 of device type 4.
  TSchedulerTask NewsTask(std::int32_t id, double start, const char* title = "News",
                          std::int32_t duration = 900) const {
    return {id, title, start, duration, 42, "Das Erste", satCapture_ + "/" + title + ".mpg", 0, 0, 4};
  }

  // Must stay ahead of the paths below: members are initialised in the order of declaration, and
  // those paths are built from this folder.
  TempFolder folder_;
  ScopedEnvironment env_;
  const std::string programFolder_ = folder_.Path() + "/vexa";
  const std::string taskFile_ = folder_.Path() + "/scheduler/tasks.txt";
  const std::string satCapture_ = folder_.Path() + "/capture sat";
  const std::string wdmCapture_ = folder_.Path() + "/capture wdm";
};



TEST_F(TapewellProcessTest, AddsRecordingsByTheirCommandLine) {
  const double eight = Date(2048, 12, 19, 20, 0);
  // Each add starts from an empty task file unless the case plants something, so the new task gets
  // id 1.
  const TSchedulerTask news = NewsTask(1, eight);
  const TSchedulerTask show{1, "Abend Show", Date(2048, 12, 19, 21, 5), 60, 7, "ZDF",
                            wdmCapture_ + "/Abend Show.mpg", 0, 0, 11};
  // The task keeps the title as typed; only the file name has its separators replaced, so the file
  // stays directly inside the capture folder.
  const TSchedulerTask escaping{1, "../../etc/cron.d/x", eight, 900, 42, "Das Erste",
                                satCapture_ + "/.._.._etc_cron.d_x.mpg", 0, 0, 4};
  // Only the first value of -t becomes the title, without its quotes, hence "Rock". With both -d
  // and -a the add wins. A duration of 15abc reads as 15, while abc is a bad parameter; -5 goes
  // through to the scheduler, whose 3 becomes exit code 8. KANUMs match as text, so 000001 with
  // one zero less is unknown. News runs from 20:00 for 900 seconds, to 20:15, so Sport at 20:10
  // overlaps.
  const TTaskCase cases[] = {
      {"-a -c 0000001 -t 'News' -s 2048:12:19:20:0 -k 900", {}, 0, 0, {news}},
      {"-a -c 0000002 -t 'Abend Show' -s 2048:12:19:21:5 -k 60", {}, 0, 0, {show}},
      {"-a -c 0000001 -t 'Rock'n Roll' -s 2048:12:19:20:0 -k 900", {}, 0, 0,
       {{1, "Rock", eight, 900, 42, "Das Erste", satCapture_ + "/Rock.mpg", 0, 0, 4}}},
      {"-d -a -c 0000001 -t News -s 2048:12:19:20:0 -k 900", {}, 0, 0, {news}},
      {"-a -c 0000001 -t '../../etc/cron.d/x' -s 2048:12:19:20:0 -k 900", {}, 0, 0, {escaping}},
      {"-a -c 0000001 -t 'News' -s 2048:12:19:20:0 -k 15abc", {}, 0, 0, {NewsTask(1, eight, "News", 15)}},
      {"-a -c 0000001 -t 'News' -s 2048:12:19:20:0 -k abc", {}, 0, 1, {}},
      {"-a -c 0000001 -t 'News' -s 2048:12:19:20:0 -k -5", {}, 0, 8, {}},
      {"-a -c 0000001 -t 'News' -s 2048:13:1:0:0 -k 900", {}, 0, 1, {}},
      {"-a -c 0000001 -t 'News' -s 2048:12:19:20 -k 900", {}, 0, 1, {}},
      {"-a -c 0000001 -t 'News -s 2048:12:19:20:0 -k 900", {}, 0, 1, {}},
      {"-a -c 0000001 -s 2048:12:19:20:0 -k 900", {}, 0, 1, {}},
      {"/a -c 0000001 -t 'News' -s 2048:12:19:20:0 -k 900", {}, 0, 1, {}},
      {"-a -c 000001 -t 'News' -s 2048:12:19:20:0 -k 900", {}, 0, 4, {}},
      {"-a -c 0000003 -t 'News' -s 2048:12:19:20:0 -k 900", {}, 0, 5, {}},
      {"-a -c 0000001 -t 'Sport' -s 2048:12:19:20:10 -k 60", {news}, 0, 6, {news}},
      {"-a -c 0000001 -t 'News' -s 2048:12:19:20:0 -k 900", {}, 2, 7, {}},
      // The scheduler itself refuses a start that has passed.
      {"-a -c 0000001 -t 'News' -s 2008:12:19:20:0 -k 900", {}, 0, 7, {}},
      {"-a -c 0000001 -t 'News' -s 2048:12:19:20:0 -k 900", {}, 9, 14, {}},
      {"-a -c 0000001 -t 'News' -s 2048:12:19:20:0 -k 900", {}, 251, 255, {}},
      {"-a -c 0000001 -t 'News' -s 2048:12:19:20:0 -k 900", {}, -3, 255, {}},
  };
  RunCases(cases, "Add result");
}

TEST_F(TapewellProcessTest, DeletesEveryTaskOfTheStartOnTheKanumsChannel) {
  const double eight = Date(2048, 12, 19, 20, 0);
  const TSchedulerTask first = NewsTask(1, eight);
  const TSchedulerTask second = NewsTask(2, eight, "News 2");
  const TSchedulerTask later = NewsTask(3, Date(2048, 12, 19, 21, 0));
  TSchedulerTask otherDevice = NewsTask(4, eight);
  otherDevice.DeviceType = 11;
  TSchedulerTask otherChannel = NewsTask(5, eight);
  otherChannel.ChannelId = 99;
  // Four of the five tasks start at 20:00, but only the first two are also on channel 42 of type
  // 4.
  const std::vector<TSchedulerTask> planned = {first, second, later, otherDevice, otherChannel};
  // Finding nothing to delete is a success. The unknown KANUM fails with 4 while there are tasks
  // to compare, yet gives 0 on an empty list. A refused removal leaves the whole list as it was.
  const TTaskCase cases[] = {
      {"-d -c 0000001 -s 2048:12:19:20:0", planned, 0, 0, {later, otherDevice, otherChannel}},
      {"-d -c 0000001 -s 2048:12:19:22:0", planned, 0, 0, planned},
      {"-d -c 0000009 -s 2048:12:19:20:0", planned, 0, 4, planned},
      {"-d -c 0000009 -s 2048:12:19:20:0", {}, 0, 0, {}},
      {"-d -c 0000001 -s 2048:12:19:20:0", planned, 4, 9, planned},
      {"-d -c 0000001 -s 2048:12:19:20:0", planned, -6, 255, planned},
      {"-d -c 0000001", planned, 0, 1, planned},
  };
  RunCases(cases, "Remove result");
}

TEST_F(TapewellProcessTest, PrintsItsUsageForBadParametersAndMissingChannelFiles) {
  TRun run = Run("");
  EXPECT_EQ(run.exitCode, 1u);
  EXPECT_EQ(run.out, UsageText);

  const std::string add = "-a -c 0000001 -t 'News' -s 2048:12:19:20:0 -k 900";
  ASSERT_TRUE(SaveSchedulerTasks(taskFile_, {}));
  // An empty names file counts as bad and stops the add with its own code.
  std::filesystem::resize_file(programFolder_ + "/names.dat", 0);
  run = Run(add);
  EXPECT_EQ(run.exitCode, 3u);
  EXPECT_EQ(run.out, UsageText);
  // names.dat is still empty here, so exit code 2 shows that the channel file is checked first.
  std::filesystem::remove(programFolder_ + "/channels.dat");
  run = Run(add);
  EXPECT_EQ(run.exitCode, 2u);
  EXPECT_EQ(run.out, UsageText);
  // A file that does not read whole counts as missing.
  ASSERT_TRUE(ReplaceFile(programFolder_ + "/channels.dat",
                          std::string_view("0000001 4 42\r\n0000002 11\r\n"))
                  .Replaced());
  // The first line alone would translate 0000001, but the second lacks its third number and spoils
  // the whole table.
  EXPECT_EQ(Run(add).exitCode, 2u);
  EXPECT_TRUE(LoadSchedulerTasks(taskFile_).empty());
}

// What the platform reports, here a scheduler library that went away, is one of Tapewell's
// diagnostics: on standard error only while the debug value asks for them.
TEST_F(TapewellProcessTest, ThePlatformsReportsAreDiagnosticsToo) {
  const std::string gone = folder_.Path() + "/WdrkScheduler.so";
  // Registered while the copy exists and removed afterwards, so the registration leads to a file
  // that is gone when Tapewell wants to load it.
  std::filesystem::copy_file(QV_FAKESCHEDULER, gone);
  ASSERT_EQ(RegisterServerLibrary(gone, TRegistrationScope::PerUser, true), 0);
  std::filesystem::remove(gone);
  const std::string add = "-a -c 0000001 -t 'News' -s 2048:12:19:20:0 -k 900";
  TRun run = Run(add);
  EXPECT_EQ(run.exitCode, 255u);
  EXPECT_EQ(run.err, "");
  TRegistry program;
  ASSERT_TRUE(program.OpenKey(ProgramKeyPath, false));
  program.WriteInteger("RecorderWendrakeDebug", 1);
  run = Run(add);
  EXPECT_EQ(run.exitCode, 255u);
  EXPECT_THAT(run.err, HasSubstr("Recorder: cannot load the server library \"" + gone + "\""));
  // The message quotes the library's path, so the temporary folder's name must not contain this
  // word either.
  EXPECT_THAT(run.err, Not(HasSubstr("quorvane")));
}

TEST_F(TapewellProcessTest, FailsWithItsOwnCodeWithoutTheSchedulerAndWritesDiagnosticsOnlyWhenAsked) {
  const std::string add = "-a -c 0000001 -t 'News' -s 2048:12:19:20:0 -k 900";
  // The first run makes the debug value, switched off.
  TRun run = Run("-a -c 0000009 -t 'News' -s 2048:12:19:20:0 -k 900");
  EXPECT_EQ(run.exitCode, 4u);
  EXPECT_EQ(run.err, "");
  TRegistry program;
  ASSERT_TRUE(program.OpenKey(ProgramKeyPath, false));
  // Checking the type first shows that the value really exists, rather than merely reading as 0.
  EXPECT_EQ(program.GetDataType("RecorderWendrakeDebug"), rdInteger);
  EXPECT_EQ(program.ReadInteger("RecorderWendrakeDebug"), 0);

  program.WriteInteger("RecorderWendrakeDebug", 1);
  run = Run("-a -c 0000009 -t 'News' -s 2048:12:19:20:0 -k 900");
  EXPECT_EQ(run.exitCode, 4u);
  // The whole text is compared, so these two lines are all that is printed; the blank before the
  // first line break belongs to the joined command line.
  EXPECT_EQ(run.err, "Recorder: Command Line: " QV_TAPEWELL
                     " -a -c 0000009 -t 'News' -s 2048:12:19:20:0 -k 900 \n"
                     "Recorder: TranslationList: kanum not in channels.dat!\n");
  Script("Add result", 1);
  run = Run(add);
  EXPECT_EQ(run.exitCode, 6u);
  // The literal is split because a hex escape would take the following b as another digit.
  EXPECT_THAT(run.err, HasSubstr("Recorder: Fehler: Die Aufnahme \xC3\xBC" "berschneidet sich"));
  // Back to 0, so that the failure below can come only from the scheduler's absence.
  Script("Add result", 0);

  // The last argument, false, takes the registration away again; add and delete then both end with
  // 255, as neither can create its object.
  ASSERT_EQ(RegisterServerLibrary(QV_FAKESCHEDULER, TRegistrationScope::PerUser, false), 0);
  run = Run(add);
  EXPECT_EQ(run.exitCode, 255u);
  EXPECT_THAT(run.err, HasSubstr("Recorder: WdrkScheduler.Recordingtask: the object cannot be created"));
  EXPECT_EQ(Run("-d -c 0000001 -s 2048:12:19:20:0").exitCode, 255u);
  EXPECT_TRUE(LoadSchedulerTasks(taskFile_).empty());
}

}  // namespace
}  // namespace qv
