/*
 * Beats a heartbeat by hand on a test clock and measures when it posts downloads, starts the
 * planner, rejects old files and reloads channel data. Start builds a new clock and heartbeat,
 * NextBeat does one beat, delivers its posts and moves time on, and BeatUntil repeats this until a
 * condition holds. Settings, services and probe live on across several Starts in one test, so the
 * cases reset what they depend on. Only the last test lets the real timer run.
 */
#include "shell/heartbeat/heartbeat.h"

#include "heartbeat_fixture.h"
#include "platform/gui/gui_test_harness.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>

#include <optional>

namespace qv {
namespace {

// A timer event comes a little late, so the beats drift against the limits in whole seconds.
constexpr double Beat = 0.201;

class HeartbeatTest : public ::testing::Test {
protected:
  // The first beat comes 0.1 s after the start.
  void Start(double secondsAfterBoot) {
    // The clock is replaced before the heartbeat is built, because UserClockNow must already read
    // the new clock.
    clock.emplace(secondsAfterBoot);
    // The load is looked up by the test's own elapsed time, so a case can describe it as a
    // function of seconds since the start.
    heartbeat = std::make_unique<THeartbeat>(services, ticks, [this] { return LoadAt(elapsed); },
                                             probe.handle, UserClockNow());
    clock->Advance(0.1);
    elapsed = 0.1;
    // Thirty days back, so the last download's age does not hold off a new one unless a test sets
    // another stamp.
    settings.DownloadStamp27 = UserClockNow() - 30;
    settings.LanAutoDownload = true;
    services.settings = &settings;
  }

  void NextBeat() {
    heartbeat->Beat();
    // The heartbeat only posts, so the probe sees nothing until the messages are delivered. Time
    // moves last, which makes the beat belong to the elapsed value before it.
    ProcessMessages();
    clock->Advance(Beat);
    elapsed += Beat;
  }

  // The time of the first beat after which `done` holds, or nothing within maxSeconds.
  std::optional<double> BeatUntil(const std::function<bool()>& done, double maxSeconds) {
    // maxSeconds is a time since Start, not a length: a second call continues where the first one
    // stopped, and one already past the limit returns nothing without a beat.
    while (elapsed < maxSeconds) {
      const double at = elapsed;
      NextBeat();
      if (done()) return at;
    }
    return std::nullopt;
  }
  std::optional<double> FirstDownload(double maxSeconds) {
    // Only posts after this point count, so repeated calls find one download after another.
    const std::size_t before = probe.downloads.size();
    return BeatUntil([&] { return probe.downloads.size() > before; }, maxSeconds);
  }
  std::optional<double> PlannerStart(double maxSeconds) {
    return BeatUntil([&] { return services.plannerStarted; }, maxSeconds);
  }

  QApplication& application = TestApplication();
  std::optional<TTestClock> clock;
  TUser settings;
  TRecordingHeartbeatServices services;
  THeartbeatTicks ticks;
  TStartWindowProbe probe;
  // A busy machine by default, so the planner starts late unless a test sets another load.
  std::function<double(double)> load = [](double) { return 90.0; };
  std::unique_ptr<THeartbeat> heartbeat;
  double elapsed = 0;

private:
  double LoadAt(double at) const { return load(at); }
};

TEST_F(HeartbeatTest, AutomaticDownloadWaitsForTheStartTheBootAndTheLastDownloadsAge) {
  struct Case {
    const char* name;
    double secondsAfterBoot;
    double hoursSinceLastDownload;
    bool lanAutoDownload;
    std::optional<double> firstPost;
  };
  // 16.8 hours are 0.7 days, so 16 hours are too few and 17 are enough. Beats fall at 0.1 s plus
  // multiples of 0.201 s, and the first one past 120 s is 0.1 + 597 * 0.201 = 120.097 s.
  const Case cases[] = {
      {"started 90 s after boot", 90, 720, true, 120.1},
      {"just booted: 90 s since boot are over before 2 min since the start", 0, 720, true, 120.1},
      {"last download 16 h ago", 300, 16, true, std::nullopt},
      {"last download 17 h ago", 300, 17, true, 120.1},
      {"automatic download off", 300, 720, false, std::nullopt},
  };
  for (const Case& c : cases) {
    Start(c.secondsAfterBoot);
    settings.DownloadStamp27 = UserClockNow() - c.hoursSinceLastDownload / 24;
    settings.LanAutoDownload = c.lanAutoDownload;
    const std::optional<double> first = FirstDownload(300);
    ASSERT_EQ(first.has_value(), c.firstPost.has_value()) << c.name;
    if (c.firstPost) {
      EXPECT_NEAR(*first, *c.firstPost, Beat) << c.name;
      EXPECT_EQ(probe.downloads.back().wParam, 1u) << c.name;
      EXPECT_EQ(probe.downloads.back().lParam, 0) << c.name;
    }
  }
}

TEST_F(HeartbeatTest, AutomaticDownloadIsConsideredEvery30SecondsWhileNoWindowOpens) {
  Start(300);
  EXPECT_NEAR(FirstDownload(200).value_or(0), 120.1, Beat);
  // The probe opens no window in answer to the first post, so the heartbeat posts again about 30 s
  // later.
  EXPECT_NEAR(FirstDownload(200).value_or(0), 150.2, Beat);
  services.downloadWindow = true;
  EXPECT_EQ(FirstDownload(200), std::nullopt);
}

TEST_F(HeartbeatTest, OnDialUpOnlyAnActiveConnectionStartsTheDownload) {
  // With a busy load the planner would start after a minute and be the first recorded call, ahead
  // of the dial-up refresh expected below.
  services.plannerStarted = true;
  for (const bool active : {false, true}) {
    Start(300);
    services.calls.clear();
    settings.DialUpConnection = true;
    settings.DialAutoDetect = true;
    services.dialUpActive = active;
    EXPECT_EQ(FirstDownload(125).has_value(), active);
    EXPECT_EQ(services.calls.front(), "dial-up refresh");
  }
  Start(300);
  settings.DialUpConnection = true;
  settings.DialAutoDetect = false;
  services.dialUpActive = true;
  services.calls.clear();
  // With detection off even an active connection gives no download.
  EXPECT_EQ(FirstDownload(200), std::nullopt);
  EXPECT_TRUE(services.calls.empty() || services.calls.front() != "dial-up refresh");
}

TEST_F(HeartbeatTest, TheWaitAfterAResumeIsMeasuredOnTheWrappingTickCount) {
  Start(300);
  // A condition that never holds simply lets 110 s of beats pass.
  EXPECT_EQ(BeatUntil([] { return false; }, 110), std::nullopt);
  // The machine resumed 100 ms before its 32-bit tick count wraps.
  clock->SetTick(0xFFFFFFFFll - 100);
  // The wait works only with unsigned 32-bit subtraction: the resume is at 2^32 - 101, and a tick
  // of 89899 after the wrap minus that gives 90000 ms.
  heartbeat->ResumeTick = 0xFFFFFFFFu - 100;
  const double resumed = elapsed;
  const std::optional<double> afterResume = FirstDownload(400);
  ASSERT_TRUE(afterResume);
  EXPECT_NEAR(*afterResume - resumed, 90, 0.3);
  // Proves that the count did pass its 32-bit limit during the wait.
  EXPECT_GT(clock->Tick(), 0xFFFFFFFFll);
}

TEST_F(HeartbeatTest, PlannerStartsAfterSevenQuietSamplesOrAtTheLatestAfterAMinute) {
  struct Case {
    const char* name;
    double secondsAfterBoot;
    std::function<double(double)> load;
    // Bounds in seconds since the start. The 56 s of the machine booted 10 s earlier fit sampling
    // that begins a minute after boot: 50 s to get there, then six more steps of one second.
    double earliest, latest;
  };
  const auto quiet = [](double) { return 10.0; };
  const Case cases[] = {
      // Samples at about 0, 1, .. 6 s.
      {"quiet machine: one sample a second", 300, quiet, 6, 6.5},
      {"busy machine", 300, [](double) { return 90.0; }, 60, 61.2},
      {"load not measurable", 300, [](double) { return -1.0; }, 60, 61.2},
      {"quiet, but booted 10 s before the start", 10, quiet, 56, 56.5},
      // Six quiet samples, three busy ones take three back, four more quiet ones.
      {"busy samples early after the start take quiet ones back", 300,
       [](double at) { return at > 6 && at < 9 ? 60.0 : 10.0; }, 12, 12.5},
      // Three quiet samples from 30 s, busy ones until 40 s that change nothing, four quiet ones.
      {"busy samples later only stop the count", 300,
       [](double at) { return (at >= 30 && at < 33) || at >= 40 ? 10.0 : 60.0; }, 43, 43.6},
  };
  for (const Case& c : cases) {
    load = c.load;
    Start(c.secondsAfterBoot);
    // The services outlive each case, and a planner left started would end the next measurement at
    // its first beat.
    services.plannerStarted = false;
    heartbeat->LowLoadCount = 0;
    // A planner that never starts gives 0, which lies below each case's earliest time and so
    // fails.
    const double startedAt = PlannerStart(90).value_or(0);
    EXPECT_GE(startedAt, c.earliest) << c.name;
    EXPECT_LE(startedAt, c.latest) << c.name;
  }
}

TEST_F(HeartbeatTest, OldFilesAreRejectedHourlyFromTwentySecondsAfterTheStart) {
  Start(300);
  services.filesToReject = 3;
  EXPECT_NEAR(BeatUntil([&] { return services.filesToReject == 0; }, 100).value_or(0), 20.1, Beat);
  // New files straight after the pass must wait for the next one, an hour later: 20.1 + 3600 =
  // 3620.1 s. Both passes can come a beat late, hence the doubled tolerance.
  services.filesToReject = 2;
  EXPECT_EQ(BeatUntil([&] { return services.filesToReject == 0; }, 3600), std::nullopt);
  EXPECT_NEAR(BeatUntil([&] { return services.filesToReject == 0; }, 3700).value_or(0), 3620.1, 2 * Beat);
}

TEST_F(HeartbeatTest, EveryBeatTicksTheServicesInTheirOrder) {
  std::vector<std::string> order;
  const auto note = [&](const char* name) { return [&order, name] { order.push_back(name); }; };
  // The ticks are given by position and must be set before Start passes them on. The empty seventh
  // one shows that a missing tick is skipped.
  ticks = {note("remarks"), note("cache"), note("recorders"), note("remind bar"), note("channel info"),
           note("main"), nullptr, note("logos"), note("downloader")};
  Start(300);
  NextBeat();
  EXPECT_EQ(order, (std::vector<std::string>{"remarks", "cache", "recorders", "remind bar", "channel info",
                                             "main", "logos", "downloader"}));
}

TEST_F(HeartbeatTest, ChannelReloadWaitsForEveryModalDialogAndForTheSettings) {
  Start(300);
  services.plannerStarted = true;
  heartbeat->DataReloadPending = true;
  // No modalOverride is set, so the services ask the base class, which needs a real modal dialog
  // to find.
  QDialog dialog;
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.show();
  for (int i = 0; i < 3; ++i) NextBeat();
  EXPECT_TRUE(heartbeat->DataReloadPending);
  dialog.hide();

  services.settings = nullptr;
  NextBeat();
  EXPECT_TRUE(heartbeat->DataReloadPending);
  services.settings = &settings;
  services.calls.clear();
  NextBeat();
  // The second beat shows that the reload is done once and not repeated.
  NextBeat();
  EXPECT_FALSE(heartbeat->DataReloadPending);
  EXPECT_EQ(services.calls, (std::vector<std::string>{"reload"}));
}

TEST_F(HeartbeatTest, TheTimerBeatsEvery200Milliseconds) {
  Start(300);
  std::vector<std::string> order;
  heartbeat.reset();
  ticks.Downloader = [&] { order.push_back("beat"); };
  heartbeat = std::make_unique<THeartbeat>(services, ticks, nullptr, probe.handle, UserClockNow());
  heartbeat->SetEnabled(true);
  EXPECT_TRUE(heartbeat->Enabled());
  // Real time limits the loop below, so a timer that does not fire fails the count after 3 s and
  // does not hang the test.
  QElapsedTimer waited;
  waited.start();
  while (order.size() < 2 && waited.elapsed() < 3000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  // The heartbeat lives longer than this test's body, so it must stop before `order`, which its
  // tick writes to, is gone.
  heartbeat->SetEnabled(false);
  EXPECT_FALSE(heartbeat->Enabled());
  EXPECT_GE(order.size(), 2u);
}

}  // namespace
}  // namespace qv
