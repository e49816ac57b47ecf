/*
 * Checks the log functions by comparing the exact bytes of the file and the lines passed to the
 * log window. The fixture replaces the clock and the time zone, so each stamp is known beforehand,
 * and points the global file name and window at its own members until it is destroyed. Further
 * tests cover calls from several threads and the trimming of a file that has grown too large.
 */
#include "foundation/support/log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <thread>

#include "platform/core/clock.h"
#include "platform/core/diagnostics.h"
#include "platform/core/tests/scoped_environment.h"
#include "platform/core/tests/temp_folder.h"
#include "platform/core/whole_file.h"

namespace qv {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// With append set, the text continues the line shown before instead of starting a new one.
struct ShownLine {
  std::uint8_t kind;
  std::string text;
  bool append;
  friend bool operator==(const ShownLine&, const ShownLine&) = default;
};

// The lock is needed because several threads log at once in some tests. Lines returns a copy, so
// the caller can inspect it without holding the lock.
class RecordingSink : public TLogSink {
public:
  void AddLine(std::uint8_t kind, const std::string& text, bool append) override {
    std::lock_guard guard(lock_);
    lines_.push_back({kind, text, append});
  }
  std::vector<ShownLine> Lines() {
    std::lock_guard guard(lock_);
    return lines_;
  }

private:
  std::mutex lock_;
  std::vector<ShownLine> lines_;
};

// Central European time without relying on the system's zone files.
class LocalZone {
public:
  LocalZone() : env_(std::make_unique<ScopedEnvironment>()) {
    // CET is UTC+1, and summer time starts on the last Sunday of March. The fixture's 5 March is
    // therefore winter time, and 13:07 UTC is stamped 14:07.
    env_->Set("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    tzset();
  }
  ~LocalZone() {
    // The old TZ must be back before tzset reads it. A plain member would be destroyed after this
    // body, too late for that call, hence the pointer.
    env_.reset();
    tzset();
  }

private:
  std::unique_ptr<ScopedEnvironment> env_;
};

class LogTest : public ::testing::Test {
protected:
  LogTest()
      : clock_({[this] { return unixMs_.load(); }, [this] { return bootMs_.load(); }}),
        fileName_(folder_.Path() + "/" + StartLogFileName) {
    SetLogFileName(fileName_);
    SetLogWindow(&sink_);
  }
  // The window and the file name are global to the log, so both are withdrawn before sink_ and the
  // folder are destroyed.
  ~LogTest() override {
    SetLogWindow(nullptr);
    SetLogFileName("");
  }

  std::string FileText() const { return ReadWholeFileText(fileName_); }
  // Moves wall time and tick count together. Stamps come from the first and step times from the
  // second, so a test can also shift bootMs_ alone.
  void Advance(std::int64_t ms) {
    unixMs_ += ms;
    bootMs_ += ms;
  }

  LocalZone zone_;
  std::atomic<std::int64_t> unixMs_{1709644029045};  // 05.03.24 13:07:09.045 UTC
  std::atomic<std::int64_t> bootMs_{5000};
  // Declared after the two counters its callbacks read, so the override ends before they do.
  ScopedClockOverride clock_;
  TempFolder folder_;
  std::string fileName_;
  RecordingSink sink_;
};

TEST_F(LogTest, StampsLinesByKind) {
  WriteLog(LogWarning, "x");
  WriteLog(LogError, "x");
  WriteLog(LogPlain, "x");
  // An unknown kind is written like a plain line, without a prefix.
  WriteLog(7, "x");
  EXPECT_EQ(FileText(),
            "05.03.24 14:07:09:045 warning: x\r\n"
            "05.03.24 14:07:09:045 error: x\r\n"
            "05.03.24 14:07:09:045 x\r\n"
            "05.03.24 14:07:09:045 x\r\n");
}

TEST_F(LogTest, TimedStepsAndContinuationsCompleteTheirLine) {
  WriteLog(LogPlain, "loading channels");
  Advance(1500);
  // "%" completes the last line with the time since it was written, here 1500 ms. "&" appends the
  // rest of its text after a blank. Neither gets a stamp of its own.
  WriteLog(LogPlain, "%");
  WriteLog(LogPlain, "&abc");
  Advance(1000);
  WriteLog(LogError, "next");
  bootMs_ = 0xFFFFFF00;  // the tick count wraps at 32 bits
  WriteLog(LogPlain, "wrap");
  // 0xFFFFFF00 + 0x200 passes 32 bits and leaves 0x100. The difference taken in 32 bits is still
  // 0x200, so 512 ms is written.
  bootMs_ += 0x200;
  WriteLog(LogPlain, "%");
  EXPECT_EQ(FileText(),
            "05.03.24 14:07:09:045 loading channels  ...done (1500ms) abc\r\n"
            "05.03.24 14:07:11:545 error: next\r\n"
            "05.03.24 14:07:11:545 wrap  ...done (512ms)\r\n");
  EXPECT_THAT(sink_.Lines(),
              ElementsAre(ShownLine{LogPlain, "05.03.24 14:07:09:045 loading channels", false},
                          ShownLine{LogPlain, "  ...done (1500ms)", true},
                          ShownLine{LogPlain, " abc", true},
                          ShownLine{LogError, "05.03.24 14:07:11:545 error: next", false},
                          ShownLine{LogPlain, "05.03.24 14:07:11:545 wrap", false},
                          ShownLine{LogPlain, "  ...done (512ms)", true}));
}

TEST_F(LogTest, HeaderLinesNeedAnExistingFileAndRestartTheStepTime) {
  // Header lines do not create the file, and without one the window does not get them either.
  WriteLogLines({"====", "header"});
  EXPECT_FALSE(std::filesystem::exists(fileName_));
  EXPECT_TRUE(sink_.Lines().empty());

  WriteLog(LogPlain, "start");
  Advance(40);
  WriteLogLines({std::string(76, '='), "Quorvane 4.21"});
  Advance(25);
  // 65 ms have passed since "start", but the header lines restarted the step time, so 25 ms is
  // written. The header stamps carry the time without the date.
  WriteLog(LogPlain, "%");
  EXPECT_EQ(FileText(),
            "05.03.24 14:07:09:045 start\r\n"
            "14:07:09:085 " + std::string(76, '=') + "\r\n"
            "14:07:09:085 Quorvane 4.21  ...done (25ms)\r\n");
  EXPECT_EQ(sink_.Lines()[1], (ShownLine{LogPlain, "14:07:09:085 " + std::string(76, '='), false}));
}

TEST_F(LogTest, ALongLineIsWrittenWholeAndShownCut) {
  const std::string text(700, 'a');
  WriteLog(LogPlain, text);
  const std::string line = "05.03.24 14:07:09:045 " + text;
  EXPECT_EQ(FileText(), line + "\r\n");
  ASSERT_EQ(sink_.Lines().size(), 1u);
  // The limit counts the 22 characters of the stamp as well; the file keeps all 722 characters.
  EXPECT_EQ(sink_.Lines()[0].text, line.substr(0, LogWindowLineLength));
}

TEST_F(LogTest, WithoutAFileNameNothingIsWritten) {
  // An empty name turns the whole log off, the window included.
  SetLogFileName("");
  WriteLog(LogError, "lost");
  WriteLogLines({"lost"});
  TrimLogFile();
  PrepareLogFile();
  EXPECT_FALSE(std::filesystem::exists(fileName_));
  EXPECT_TRUE(sink_.Lines().empty());
}

TEST_F(LogTest, PlatformReportsReachTheLogWhileItIsOn) {
  PlatformLog(LogError, "registry hive damaged");
  EXPECT_EQ(FileText(), "05.03.24 14:07:09:045 error: registry hive damaged\r\n");
  SetLogFileName("");
  // With the log off, platform reports go elsewhere; the earlier file must not grow.
  PlatformLog(LogWarning, "to stderr");
  EXPECT_THAT(FileText(), ::testing::Not(HasSubstr("stderr")));
}

TEST_F(LogTest, PrepareMakesTheFileWritableAndRestartsTheStepTime) {
  WriteLog(LogPlain, "old");
  ASSERT_EQ(chmod(fileName_.c_str(), 0444), 0);
  PrepareLogFile();
  // The tick count has stood at 5000 since the start, so "5000ms" shows that PrepareLogFile set
  // the start of the step to 0.
  WriteLog(LogPlain, "%");
  EXPECT_THAT(FileText(), HasSubstr("old  ...done (5000ms)\r\n"));
}

TEST_F(LogTest, ACallWhileAnotherThreadWritesReturnsAtOnceAndLosesNothing) {
  // The worker's window update stalls until the main thread has logged.
  class StallingSink : public TLogSink {
  public:
    void AddLine(std::uint8_t, const std::string& text, bool) override {
      std::unique_lock lock(mutex);
      shown.push_back(text);
      entered = true;
      changed.notify_all();
      // Waiting releases the mutex, so the test can see entered and set released while the worker
      // is held inside AddLine.
      changed.wait(lock, [this] { return released; });
    }
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false, released = false;
    std::vector<std::string> shown;
  } stalling;
  SetLogWindow(&stalling);

  std::thread worker([] { WriteLog(LogPlain, "worker"); });
  {
    std::unique_lock lock(stalling.mutex);
    // The second call must not start before the worker is inside the window update, or there would
    // be nothing to wait behind.
    stalling.changed.wait(lock, [&] { return stalling.entered; });
  }
  auto mainCall = std::async(std::launch::async, [] { WriteLog(LogWarning, "main"); });
  // Measured before the release below, so true means the call came back while the worker was still
  // held. The release follows even after a timeout, so that join can end.
  const bool returned = mainCall.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  {
    std::lock_guard lock(stalling.mutex);
    stalling.released = true;
    stalling.changed.notify_all();
  }
  worker.join();
  EXPECT_TRUE(returned);
  EXPECT_EQ(FileText(),
            "05.03.24 14:07:09:045 worker\r\n05.03.24 14:07:09:045 warning: main\r\n");
  EXPECT_THAT(stalling.shown, ElementsAre(HasSubstr("worker"), HasSubstr("main")));
  // stalling is a local object, so the log must let go of it before the test returns.
  SetLogWindow(&sink_);
}

TEST_F(LogTest, LinesOfManyThreadsNeverMix) {
  constexpr int Threads = 4, Lines = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < Threads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < Lines; ++i) {
        WriteLog(LogPlain, "t" + std::to_string(t) + " line " + std::to_string(i));
      }
    });
  }
  for (auto& thread : threads) thread.join();
  const std::string text = FileText();
  for (int t = 0; t < Threads; ++t) {
    for (int i = 0; i < Lines; ++i) {
      const std::string line =
          "05.03.24 14:07:09:045 t" + std::to_string(t) + " line " + std::to_string(i) + "\r\n";
      EXPECT_NE(text.find(line), std::string::npos) << line;
    }
  }
  // The search above finds each line whole; the count of 800 line ends rules out additional or
  // doubled lines.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), Threads * Lines);
}

class LogTrimTest : public LogTest {
protected:
  // Lines "line 0001" and so on, padded to 70 bytes with CR LF; one separator line.
  void WriteFile(int count, int separator) {
    std::ofstream out(fileName_, std::ios::binary);
    for (int i = 1; i <= count; ++i) out << Line(i, separator) << "\r\n";
  }
  static std::string Line(int number, int separator) {
    char text[24];
    std::snprintf(text, sizeof text, "line %04d ", number);
    std::string line = text;
    // 68 characters and CR LF make 70 bytes, so line counts convert directly to file sizes.
    line.resize(68, number == separator ? '=' : '.');
    return line;
  }
};

TEST_F(LogTrimTest, CutsAtTheSeparatorWhereItCan) {
  struct Case {
    int count, separator, firstKept, lastKept;
  };
  const Case cases[] = {
      {1000, 150, 150, 1000},  // the separator lies within reach
      {1000, 300, 221, 1000},  // too far back: the last 780 lines
      {1000, 0, 221, 1000},    // no separator at all
      {890, 12, 12, 890},      // 880 kept, one more dropped, then the separator
      {890, 11, 111, 890},     // that one more was the separator
  };
  for (const auto& c : cases) {
    WriteFile(c.count, c.separator);
    TrimLogFile();
    std::string expected;
    for (int i = c.firstKept; i <= c.lastKept; ++i) expected += Line(i, c.separator) + "\r\n";
    const std::string text = FileText();
    // Comparing inside EXPECT_TRUE keeps a failure from printing two texts of tens of thousands of
    // bytes.
    EXPECT_TRUE(text == expected) << c.count << " " << c.separator << ": "
                                  << text.substr(0, 16);
  }
}

TEST_F(LogTrimTest, LeavesAFileOfTheLimitAlone) {
  // The CR LF brings the file to exactly LogTrimSize bytes, which does not yet count as too large.
  std::ofstream(fileName_, std::ios::binary) << std::string(LogTrimSize - 2, 'x') << "\r\n";
  const std::string before = FileText();
  TrimLogFile();
  EXPECT_EQ(FileText(), before);
}

TEST_F(LogTrimTest, ANewLogIsTheUsersOnlyAndATrimKeepsTheModeItHas) {
  const auto mode = [this] {
    struct stat info {};
    // A failed stat gives 0, which matches neither expected mode.
    return stat(fileName_.c_str(), &info) == 0 ? info.st_mode & 0777 : 0u;
  };
  WriteLog(LogPlain, "first");
  EXPECT_EQ(mode(), 0600u);
  WriteFile(1000, 150);
  chmod(fileName_.c_str(), 0640);
  TrimLogFile();
  // Shows that the file was really cut, so the mode below belongs to the trimmed file.
  EXPECT_EQ(FileText().substr(0, 9), "line 0150");
  EXPECT_EQ(mode(), 0640u);
}

}  // namespace
}  // namespace qv
