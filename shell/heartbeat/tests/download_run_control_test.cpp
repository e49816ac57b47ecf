/*
 * Runs a download run control, a heartbeat and the power events together on a test clock, with a
 * scripted window in place of the real one. Run goes from StartDownload, which has the services
 * create the window, over an advance of the clock to DownloadClosing; the tests then read the
 * stamps, the next check time and the recorded calls. Window and services write into one vector,
 * so the order of calls across both can be compared.
 */
#include "shell/heartbeat/download_run_control.h"

#include "heartbeat_fixture.h"
#include "shell/heartbeat/power_events.h"

#include <gtest/gtest.h>

#include <optional>

namespace qv {
namespace {

// TDateTime counts in days, so one second is 1/86400.
constexpr TDateTime Second = 1.0 / 86400;

// The tests fill this by position, so the order of the fields matters: {true, false, false, {}, 0}
// succeeded but is incomplete, and the omitted last field leaves storeFailed false.
struct TRunScript {
  bool succeeded = false;
  bool complete = false;
  bool headEnd = false;
  std::set<int> newKinds;
  int state = 0;
  bool storeFailed = false;
};

// A download window that plays a scripted run and counts its failures as the real one does.
class TScriptedDownloadWindow : public IDownloadWindow {
public:
  // The window keeps references only. It reads the script afresh at each question, and the script,
  // the counter and the call list must outlive it.
  TScriptedDownloadWindow(const TRunScript& script, std::int32_t& failedRuns, std::vector<std::string>& calls)
      : script_(script), failedRuns_(failedRuns), calls_(calls) {}
  int State() const override { return script_.state; }
  void StartRun(bool flag, bool background, std::int32_t headEndValue, bool retryAllowed) override {
    calls_.push_back("run flag=" + std::to_string(flag) + " background=" + std::to_string(background) +
                     " head-end=" + std::to_string(headEndValue) + " retry=" + std::to_string(retryAllowed));
    // Counted when the run starts, so the count already includes this run by the time
    // DownloadClosing sets the next check.
    if (!script_.succeeded) ++failedRuns_;
  }
  void StopRun() override { calls_.push_back("stop"); }
  void Hide() override { calls_.push_back("hide"); }
  bool HeadEndRun() const override { return script_.headEnd; }
  bool RunSucceeded() const override { return script_.succeeded; }
  bool DataComplete() const override { return script_.complete; }
  bool StoreFailed() const override { return script_.storeFailed; }
  std::set<int> NewFileKinds() const override { return script_.newKinds; }
  std::string NewVersionText() const override { return {}; }

private:
  const TRunScript& script_;
  std::int32_t& failedRuns_;
  std::vector<std::string>& calls_;
};

// One object serves both the run control and the power events, so their calls land in the same
// list.
struct TRecordingRunServices : TDownloadRunServices, TPowerServices {
  TUser* Settings() override { return settings; }
  bool ChannelSetupExists() override { return true; }
  bool MainWindowExists() override { return mainWindow; }
  void RestoreApplication() override { calls.push_back("restore"); }
  std::unique_ptr<IDownloadWindow> CreateDownloadWindow() override {
    calls.push_back("create");
    // The control must be set before the first run, because its failure counter is handed to the
    // window here; the fixture's constructor does so.
    return std::make_unique<TScriptedDownloadWindow>(script, control->FailedDownloadRuns, calls);
  }
  void ShowDownloadSign(bool busy) override { calls.push_back(busy ? "sign busy" : "sign idle"); }
  void SetDownloaderPaused(bool paused) override { calls.push_back(paused ? "pause queue" : "resume queue"); }
  void ScanVdFiles() override { calls.push_back("scan vd"); }
  void ScanNgFiles() override { calls.push_back("scan ng"); }
  void ScanLineFiles() override { calls.push_back("scan lines"); }
  void RequestPlannerRescan() override { calls.push_back("replan"); }
  void ApplyNewSources() override { calls.push_back("banners"); }
  void ReleaseSkinAndHideApplication() override { calls.push_back("to tray"); }

  void SetDataFolderWatching(bool watching) override { calls.push_back(watching ? "watch" : "unwatch"); }
  void PausePlanner() override { calls.push_back("pause planner"); }
  void ResumePlanner() override { calls.push_back("resume planner"); }
  void ClockChanged() override { calls.push_back("clock changed"); }

  TUser* settings = nullptr;
  bool mainWindow = false;
  TRunScript script;
  TDownloadRunControl* control = nullptr;
  std::vector<std::string> calls;
};

class DownloadRunControlTest : public ::testing::Test {
protected:
  DownloadRunControlTest() {
    settings.LanAutoDownload = true;
    settings.DownloadValue124 = 4711;  // the postal code of the chosen head-end
    heartbeatServices.settings = &settings;
    heartbeatServices.plannerStarted = true;
    services.settings = &settings;
    services.control = &control;
    // Ten minutes on, the two minutes an automatic download waits after the start are over and
    // cannot disturb the times measured here.
    clock.Advance(600);
  }

  // One run from WM_QV_STARTDOWNLOAD to WM_QV_DOWNLOADCLOSING, `seconds` long.
  void Run(const TRunScript& script, double seconds = 30) {
    // Set before the start, because the window created there answers from this script.
    services.script = script;
    // The same pair, 1 and 0, that the heartbeat posts for an automatic download.
    control.StartDownload(1, 0);
    clock.Advance(seconds);
    control.DownloadClosing();
  }

  // Beats a minute before `seconds` have passed post no automatic download; a minute after,
  // one.
  void ExpectTheNextAutomaticDownloadAfter(double seconds) {
    // Given 7200, the two beats fall 7140 s and 7260 s from now, so the download must become due
    // between them. ProcessMessages is needed before each look, since a post reaches the probe
    // only when messages are delivered.
    const std::size_t posted = probe.downloads.size();
    clock.Advance(seconds - 60);
    heartbeat.Beat();
    ProcessMessages();
    EXPECT_EQ(probe.downloads.size(), posted);
    clock.Advance(120);
    heartbeat.Beat();
    ProcessMessages();
    EXPECT_EQ(probe.downloads.size(), posted + 1);
  }

  // Members are built in this order and need it: the clock must be in force before the heartbeat
  // takes its start time from UserClockNow, the control needs the heartbeat, and the power events
  // need both.
  TTestClock clock{3600};
  TUser settings;
  TRecordingHeartbeatServices heartbeatServices;
  TStartWindowProbe probe;
  THeartbeat heartbeat{heartbeatServices, {}, nullptr, probe.handle, UserClockNow()};
  TRecordingRunServices services;
  TDownloadRunControl control{services, heartbeat};
  TPowerEvents power{services, heartbeat, control};
};

TEST_F(DownloadRunControlTest, TheRunsResultSetsTheNextCheck) {
  // The next check is given in days after the run's end: 0.75 is 18 hours, 2.0 / 24 is two hours.
  struct Case {
    const char* name;
    TRunScript run;
    bool stampsLastDownload;
    TDateTime nextCheckAfterEnd;
  };
  const Case cases[] = {
      {"complete data", {true, true, false, {}, 0}, true, 0.75},
      // Files missed: no download either, so the retry two hours on is not held back.
      {"incomplete data", {true, false, false, {}, 0}, false, 2.0 / 24},
      {"head-end run with complete data", {true, true, true, {}, 0}, false, 2.0 / 24},
      {"failed run", {false, false, false, {}, 0}, true, 10 * Second},
      // Files that could not be stored (a full disc): no download, the next one stays due.
      {"files not stored", {true, false, false, {}, 0, true}, false, 2.0 / 24},
  };
  for (const Case& c : cases) {
    // With the count at zero the failed case gives exactly one step of 10 s, wherever it stands in
    // the list.
    control.FailedDownloadRuns = 0;
    // An old stamp that no run's end can equal, so equality below proves that this run wrote it.
    settings.DownloadStamp27 = 1;
    Run(c.run);
    const TDateTime end = UserClockNow();
    EXPECT_EQ(settings.DownloadStamp27 == end, c.stampsLastDownload) << c.name;
    EXPECT_NEAR(heartbeat.NextDownloadCheck - end, c.nextCheckAfterEnd, 1e-9) << c.name;
    EXPECT_FALSE(control.DownloadWindow) << c.name;
  }
}

TEST_F(DownloadRunControlTest, FailedRunsBackOffTenSecondsEachAndStillRetryAfterThree) {
  const TRunScript failing{false, false, true, {}, 0};
  // The waits are 10 s, 20 s and 30 s after the first, second and third failure.
  for (int failures = 1; failures <= 3; ++failures) {
    Run(failing);
    EXPECT_NEAR(heartbeat.NextDownloadCheck - UserClockNow(), failures * 10 * Second, 1e-9) << failures;
  }
  EXPECT_EQ(control.FailedDownloadRuns, 3);
  services.calls.clear();
  Run(failing);
  // Two calls are recorded before the run, so it stands at index 2. This fourth run starts with a
  // count of 3 and may still retry.
  EXPECT_EQ(services.calls[2], "run flag=0 background=1 head-end=4711 retry=1");
  Run(failing);
  Run(failing);
  services.calls.clear();
  Run(failing);
  // The runs since then have raised the count to 6, and the seventh run starts without a retry.
  EXPECT_EQ(services.calls[2], "run flag=0 background=1 head-end=4711 retry=0");

  // A resume clears the count.
  power.Suspend();
  power.Resume();
  EXPECT_EQ(control.FailedDownloadRuns, 0);
}

TEST_F(DownloadRunControlTest, AFailedRunStillWaitsTheDaysRuleForTheNextAutomaticDownload) {
  // The next check is due after only 10 s, but a failed run also stamps the last download, and
  // that stamp's age holds the automatic download back.
  Run({false, false, false, {}, 0});
  // Beats every ten minutes on the way to the 0.7 days since the run's end.
  const std::size_t posted = probe.downloads.size();
  // 100 beats of 600 s cover 60000 s of the 60480 s that 0.7 days have. Posts wait in the queue
  // meanwhile, so the one ProcessMessages afterwards shows a post from any of these beats.
  for (int beat = 0; beat < 100; ++beat) {
    clock.Advance(600);
    heartbeat.Beat();
  }
  ProcessMessages();
  EXPECT_EQ(probe.downloads.size(), posted);
  // 480 s remain, so the beats in the helper come 420 s and 540 s from here.
  ExpectTheNextAutomaticDownloadAfter(0.7 * 86400 - 60000);
}

TEST_F(DownloadRunControlTest, ARunThatMissedFilesIsRetriedTwoHoursLater) {
  // A day is more than 0.7 days and this run leaves the stamp alone, so only the two-hour check
  // holds the next download back.
  settings.DownloadStamp27 = UserClockNow() - 1;  // the last complete download, a day ago
  Run({true, false, false, {}, 0});
  ExpectTheNextAutomaticDownloadAfter(2 * 3600);
}

TEST_F(DownloadRunControlTest, NewFilesAreRescannedAndNewChannelFilesReloadAtTheNextBeat) {
  services.mainWindow = true;
  Run({true, true, false, {1, 3, 4}, 0});
  EXPECT_EQ(services.calls,
            (std::vector<std::string>{"restore", "create", "run flag=0 background=1 head-end=4711 retry=1", "sign idle",
                                      "resume queue", "hide", "sign idle", "scan vd", "replan", "scan ng", "replan",
                                      "scan lines", "banners", "sign idle"}));
  EXPECT_FALSE(heartbeat.DataReloadPending);
  // Kinds 1, 3 and 4 left DataReloadPending false above; kinds 5 and 6 each set it, which is why
  // it is cleared before each run.
  for (const int kind : {5, 6}) {
    heartbeat.DataReloadPending = false;
    services.mainWindow = false;
    settings.DialUpConnection = true;
    services.calls.clear();
    Run({true, true, false, {kind}, 0});
    EXPECT_TRUE(heartbeat.DataReloadPending) << kind;
    EXPECT_EQ(services.calls[3], "pause queue");
    EXPECT_EQ(services.calls.back(), "to tray");
  }
}

TEST_F(DownloadRunControlTest, SuspendIsDeniedOnlyDuringATransferWhichStops) {
  struct Case {
    int state;
    bool allowed;
  };
  for (const Case c : {Case{0, true}, Case{1, true}, Case{10, true}, Case{2, false}, Case{5, false}}) {
    services.script = {true, true, false, {}, c.state};
    control.StartDownload(0, 0);
    // Drops the calls of the start, so that only what QuerySuspend causes is compared.
    services.calls.clear();
    EXPECT_EQ(power.QuerySuspend(), c.allowed) << c.state;
    EXPECT_EQ(services.calls, c.allowed ? std::vector<std::string>{} : std::vector<std::string>{"stop"}) << c.state;
    // No DownloadClosing ends this run, so the window is removed by hand before the next case.
    control.DownloadWindow.reset();
  }
  // Without a window there is no transfer, and the suspend is allowed.
  EXPECT_TRUE(power.QuerySuspend());
}

TEST_F(DownloadRunControlTest, ResumeRestartsTheWaitsOnlyAfterASuspend) {
  // No suspend came before, so the tick must stay 0 and no service may be called.
  power.Resume();
  EXPECT_EQ(heartbeat.ResumeTick, 0u);
  EXPECT_TRUE(services.calls.empty());

  power.Suspend();
  EXPECT_TRUE(Suspended);
  clock.Advance(5);
  power.Resume();
  EXPECT_FALSE(Suspended);
  // The test clock counts in 64 bits and is cut to the 32 bits that ResumeTick holds.
  EXPECT_EQ(heartbeat.ResumeTick, static_cast<std::uint32_t>(clock.Tick()));
  EXPECT_EQ(services.calls,
            (std::vector<std::string>{"unwatch", "pause planner", "watch", "resume planner"}));

  // The automatic download now waits 90 s from the resume.
  settings.DownloadStamp27 = UserClockNow() - 2;
  std::optional<double> postedAfter;
  for (double t = 0.1; t < 120 && !postedAfter; t += 0.201) {
    clock.Advance(0.201);
    heartbeat.Beat();
    ProcessMessages();
    // The loop ends at the first post, so the measured time is exact to about one step of 0.201 s.
    if (!probe.downloads.empty()) postedAfter = t;
  }
  ASSERT_TRUE(postedAfter);
  EXPECT_NEAR(*postedAfter, 90, 0.5);

  power.TimeChanged();
  EXPECT_EQ(services.calls.back(), "clock changed");
}

}  // namespace
}  // namespace qv
