#include "shell/start/start_unit.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <filesystem>

#include "platform/core/program_messages.h"
#include "platform/core/tests/child_processes.h"
#include "platform/core/tests/scoped_environment.h"
#include "platform/core/tests/temp_folder.h"
#include "shell/start/start_window_bus.h"

namespace qv {
namespace {

// Qt keeps references to argc and argv for the life of the application object, so they are static
// like the object itself.
QCoreApplication& App() {
  static int argc = 1;
  static char name[] = "qv_shell_start_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

// Fixture that points the configuration folder at a temporary one before any lock is made.
// CreateEdition answers "Quorvane" for either edition and just records which was asked for, so the
// lock and bus names stay the same in each test.
class StartUnitTest : public ::testing::Test {
protected:
  StartUnitTest() {
    App();
    env_.Set("QUORVANE_CONFIG_HOME", folder_.Path());
    services_.CreateEdition = [this](bool tellmar) {
      tellmarAsked_ = tellmar;
      return std::string("Quorvane");
    };
    services_.RunRemoval = [this](bool silent, bool keep) {
      removals_.push_back({silent, keep});
      // The running instance must have ended before anything is removed.
      runningDuringRemoval_ = TInstanceLock("Quorvane").AlreadyExists();
    };
  }
  ~StartUnitTest() override {
    // The globals outlive a test, so its lock is given back here; otherwise the next start would
    // take it for a running instance.
    StartUnitFinalization();
    if (probe_.state() != QProcess::NotRunning) {
      probe_.kill();
      probe_.waitForFinished();
    }
  }

  // Another process runs as the instance: it holds the lock and owns the start window.
  void StartRunningInstance() {
    probe_.start(QStringLiteral(QV_IPC_PROBE),
                 {"serve", StartWindowClass, "Quorvane", QString::fromStdString(Log()),
                  "Quorvane"});
    // "ready" in the log is the sign that the probe can be found; a start made before that could
    // miss it.
    WaitUntil([this] { return !TextSoFar(Log()).empty(); }, 3);
    ASSERT_EQ(TextSoFar(Log()), "ready\n");
  }
  std::string Log() const { return folder_.Path() + "/instance.log"; }
  // The line the probe logs for one command: message, wParam, the lParam 0 that a second start
  // sends, and the user id.
  std::string CommandLine(WPARAM command) const {
    return std::to_string(WM_QV_INSTANCECOMMAND) + " " + std::to_string(command) + " 0 uid " +
           std::to_string(::getuid()) + "\n";
  }

  TempFolder folder_;
  ScopedEnvironment env_;
  TStartUnitServices services_;
  bool tellmarAsked_ = false;
  std::vector<std::pair<bool, bool>> removals_;
  bool runningDuringRemoval_ = false;
  QProcess probe_;
};

TEST_F(StartUnitTest, TheFirstStartTakesTheInstanceAndNamesTheRegistryKey) {
  StartUnitInitialization({"-tlmr", "-log", "-d"}, services_);
  EXPECT_TRUE(tellmarAsked_);
  EXPECT_FALSE(Terminating);
  EXPECT_TRUE(LogMode);
  EXPECT_TRUE(StartInTray);
  EXPECT_EQ(GlobalRegistryKey, "\\Software\\Ostrel-Systems\\Quorvane");
  EXPECT_EQ(GlobalProductName, "Quorvane");
  ASSERT_TRUE(InstanceLock);
  EXPECT_TRUE(InstanceLock->Acquired());
  // A second lock object sees the first even within one process, which lets the tests check the
  // lock without another process.
  EXPECT_TRUE(TInstanceLock("Quorvane").AlreadyExists());
  StartUnitFinalization();
  EXPECT_TRUE(TInstanceLock("Quorvane").Acquired());
}

TEST_F(StartUnitTest, StopOrRemoveAloneEndTheRun) {
  StartUnitInitialization({"-stop"}, services_);
  EXPECT_TRUE(Terminating);
  EXPECT_TRUE(removals_.empty());
  // Without this the next start would build its new lock while the old one is still held, and
  // would see itself as the second instance.
  StartUnitFinalization();

  StartUnitInitialization({"-remove", "-s", "-keepuserfiles"}, services_);
  EXPECT_TRUE(Terminating);
  ASSERT_EQ(removals_.size(), 1u);
  EXPECT_EQ(removals_[0], std::make_pair(true, true));
  StartUnitFinalization();

  // The later "-stop" wins, so no removal runs and the count stays at 1 from the start before.
  StartUnitInitialization({"-remove", "-stop"}, services_);
  EXPECT_TRUE(Terminating);
  EXPECT_EQ(removals_.size(), 1u);
}

// The lock is held but no start window is on the bus, so there is nobody to send to. The run still
// ends and keeps no lock.
TEST_F(StartUnitTest, AnInstanceStillStartingIsToldNothing) {
  TInstanceLock running("Quorvane");
  StartUnitInitialization({}, services_);
  EXPECT_TRUE(Terminating);
  EXPECT_FALSE(InstanceLock);
}

// A start without switches is handed over as well, as icNormalStart.
TEST_F(StartUnitTest, ASecondStartHandsItsCommandToTheRunningInstance) {
  StartRunningInstance();
  StartUnitInitialization({}, services_);
  EXPECT_TRUE(Terminating);
  EXPECT_EQ(TextSoFar(Log()), "ready\n" + CommandLine(icNormalStart));
  EXPECT_TRUE(removals_.empty());
}

// A profile made anew under the running instance took its lock file: the start window on the
// bus still tells that it runs, and a second start neither takes over nor keeps a lock.
TEST_F(StartUnitTest, ARunningInstanceWhoseLockFileWentIsFoundByItsStartWindow) {
  StartRunningInstance();
  ASSERT_TRUE(std::filesystem::remove(TInstanceLock::LockFilePath("Quorvane")));
  StartUnitInitialization({"-stop"}, services_);
  EXPECT_TRUE(Terminating);
  EXPECT_FALSE(InstanceLock);
  EXPECT_EQ(TextSoFar(Log()), "ready\n" + CommandLine(icStop));
  // With the file gone the second start could lock a fresh one, so this also shows that it gave
  // that lock back.
  EXPECT_TRUE(TInstanceLock("Quorvane").Acquired());
}

TEST_F(StartUnitTest, RemoveWaitsUntilTheRunningInstanceHasEnded) {
  StartRunningInstance();
  StartUnitInitialization({"/REMOVE"}, services_);
  EXPECT_TRUE(Terminating);
  EXPECT_EQ(TextSoFar(Log()), "ready\n" + CommandLine(icRemove));
  // Whether the instance had ended was noted inside RunRemoval, since a check made here could not
  // tell which came first.
  ASSERT_EQ(removals_.size(), 1u);
  EXPECT_FALSE(runningDuringRemoval_);
}

TEST_F(StartUnitTest, TheStartWindowTakesInstanceCommandsFromASecondStartOnly) {
  // Sets the product name under which the window is published and the probe looks for it.
  StartUnitInitialization({}, services_);
  std::vector<std::pair<UINT, WPARAM>> received;
  // The 1 returned here is the answer the sending probe prints.
  const HWND start = AllocateHWnd([&received](UINT msg, WPARAM w, LPARAM) {
    received.emplace_back(msg, w);
    return LRESULT{1};
  });
  const auto bus = PublishStartWindow(start);
  ASSERT_TRUE(bus);
  const auto send = [](UINT msg, WPARAM w) {
    QProcess probe;
    probe.start(QStringLiteral(QV_IPC_PROBE), {"send", StartWindowClass, "Quorvane",
                                              QString::number(msg), QString::number(w), "0"});
    // The bus call reaches this process's event loop while the probe waits for the answer.
    for (int i = 0; i < 1000 && probe.state() != QProcess::NotRunning; ++i) {
      // Waiting 10 ms at a time for at most 1000 rounds ends the loop after about ten seconds if
      // the probe hangs.
      probe.waitForFinished(10);
      QCoreApplication::processEvents();
    }
    return probe.readAllStandardOutput().trimmed().toStdString();
  };
  EXPECT_EQ(send(WM_QV_INSTANCECOMMAND, icNormalStart), "1");
  EXPECT_EQ(send(WM_QV_SHOWMAINWINDOW, 5), "refused");
  // The refused message is missing here, so it was stopped before the window's handler.
  EXPECT_EQ(received, (std::vector<std::pair<UINT, WPARAM>>{{WM_QV_INSTANCECOMMAND, 1}}));
  DeallocateHWnd(start);
}

}  // namespace
}  // namespace qv
