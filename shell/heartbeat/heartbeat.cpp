/*
 * Runs the program's periodic work from one timer: each beat tries the delayed start tasks and
 * then calls the ticks that are set. RunDelayedStartTasks reads the clock, the time since the last
 * resume and the settings once and passes them on; each task checks its own conditions and returns
 * until a later beat finds them met. What has to last between beats is kept in public fields, and
 * the download control writes some of them as well.
 */
#include "shell/heartbeat/heartbeat.h"

#include "foundation/settings/user.h"
#include "foundation/support/log.h"
#include "platform/core/diagnostics.h"
#include "platform/core/program_messages.h"

#include <QApplication>
#include <QTimer>

namespace qv {
namespace {

// TDateTime counts days, so a second is 1/86400. The constants ending in Ms are compared with tick
// counts instead.
constexpr TDateTime Second = 1.0 / 86400;
constexpr TDateTime Minute = 60 * Second;
constexpr TDateTime Hour = 60 * Minute;

// The last download must lie further back than this before an automatic one (16 h 48 min).
constexpr TDateTime DownloadAge = 0.7;
constexpr TDateTime DownloadCheckInterval = 30 * Second;
constexpr TDateTime DownloadStartDelay = 2 * Minute;
constexpr std::uint32_t DownloadResumeDelayMs = 90000;

constexpr TDateTime RejectInterval = Hour;
constexpr TDateTime RejectStartDelay = 20 * Second;
constexpr std::uint32_t RejectResumeDelayMs = 60000;

constexpr std::uint32_t PlannerResumeDelayMs = 60000;
constexpr TDateTime LoadSampleInterval = Second;
constexpr double QuietLoadPercent = 40;
constexpr std::uint8_t QuietSamples = 7;
constexpr TDateTime PlannerEarliest = 2 * Second;
constexpr TDateTime PlannerLatest = Minute;
// A busy sample takes a quiet one back only this early after the start or a resume.
constexpr TDateTime BusyCountsAfterStart = 30 * Second;
constexpr std::uint32_t BusyCountsAfterResumeMs = 120000;

}  // namespace

bool THeartbeatServices::ModalDialogOpen() { return AnyModalDialogOpen(); }

bool AnyModalDialogOpen() { return QApplication::activeModalWidget() != nullptr; }

THeartbeat::THeartbeat(THeartbeatServices& services, THeartbeatTicks ticks, TLoadSource load,
                       HWND startWindow, TDateTime startTime)
    : StartTime(startTime),
      NextDownloadCheck(startTime + DownloadCheckInterval),
      NextRejectCheck(startTime + RejectStartDelay),
      services_(services),
      ticks_(std::move(ticks)),
      load_(std::move(load)),
      startWindow_(startWindow) {}

THeartbeat::~THeartbeat() = default;

// The timer is made on the first enabling, so disabling before that does nothing. Enabling a
// running timer starts its interval afresh.
void THeartbeat::SetEnabled(bool enabled) {
  if (!timer_) {
    if (!enabled) return;
    timer_ = std::make_unique<QTimer>();
    timer_->setInterval(IntervalMs);
    QObject::connect(timer_.get(), &QTimer::timeout, [this] { Beat(); });
  }
  if (enabled)
    timer_->start();
  else
    timer_->stop();
}

bool THeartbeat::Enabled() const { return timer_ && timer_->isActive(); }

void THeartbeat::Beat() {
  RunDelayedStartTasks();
  // Walks over pointers so that the functions are not copied. Calling an empty std::function would
  // throw, hence the test of each slot.
  for (const std::function<void()>* tick :
       {&ticks_.Remarks, &ticks_.VDSocket, &ticks_.Recorders, &ticks_.RemindBar, &ticks_.NewChannelInfo,
        &ticks_.MainWindow, &ticks_.RemindScanner, &ticks_.LogoManager, &ticks_.Downloader})
    if (*tick) (*tick)();
}

void THeartbeat::RunDelayedStartTasks() {
  const TDateTime now = UserClockNow();
  // Unsigned subtraction stays right when the tick count wraps. Before the first resume this is
  // the whole tick count, so the resume delays also hold while that count is still small.
  const std::uint32_t sinceResume = GetTickCount() - ResumeTick;
  TUser* settings = services_.Settings();
  AutomaticDownload(now, sinceResume, settings);
  RejectOldFiles(now, sinceResume);
  StartPlannerWhenQuiet(now, sinceResume);
  if (DataReloadPending) ReloadChannelDataWhenFree(settings);
}

void THeartbeat::AutomaticDownload(TDateTime now, std::uint32_t sinceResume, TUser* settings) {
  // Returning here leaves NextDownloadCheck alone, so an overdue check is tried again on each beat
  // until all conditions hold.
  if (!(NextDownloadCheck < now) || !settings || !(now - settings->DownloadStamp27 > DownloadAge) ||
      services_.DownloadWindowExists() || sinceResume <= DownloadResumeDelayMs ||
      !(now - StartTime > DownloadStartDelay))
    return;
  // Moved on whether or not a download starts, so the dial-up connections are queried no more than
  // once in 30 seconds.
  NextDownloadCheck = now + DownloadCheckInterval;
  bool start = false;
  // With a dial-up connection but no automatic detection, start stays false and no download begins
  // by itself.
  if (settings->DialUpConnection) {
    if (settings->DialAutoDetect) {
      start = services_.DialUpConnectionActive();
      WriteLog(LogPlain, "gaining network connections");
    }
  } else {
    start = settings->LanAutoDownload;
  }
  // Posted rather than called, so the run starts from the message loop and not inside the beat.
  // The 1 asks for a background run.
  if (start) PostMessage(startWindow_, WM_QV_STARTDOWNLOAD, 1, 0);
}

void THeartbeat::RejectOldFiles(TDateTime now, std::uint32_t sinceResume) {
  if (!(NextRejectCheck < now) || services_.DownloadWindowExists() || sinceResume <= RejectResumeDelayMs ||
      !(now - StartTime > RejectStartDelay))
    return;
  NextRejectCheck = now + RejectInterval;
  // Comes before the count is looked at, so the log is trimmed each hour even when no file is to
  // be rejected.
  TrimLogFile();
  const std::size_t count = services_.FilesToReject();
  if (count == 0) return;
  WriteLog(LogPlain, "rejecting " + std::to_string(count) + " old files");
  services_.RejectOldFiles();
  WriteLog(LogPlain, "%");
}

void THeartbeat::StartPlannerWhenQuiet(TDateTime now, std::uint32_t sinceResume) {
  if (services_.PlannerStarted() || sinceResume <= PlannerResumeDelayMs || !(now - LastCpuCheck > LoadSampleInterval))
    return;
  double load = load_ ? load_() : -1;
  // A load that cannot be measured counts as fully busy. If that lasts, the planner starts through
  // the maximum wait below.
  if (load < 0) load = 100;
  LastCpuCheck = now;
  if (load < QuietLoadPercent) {
    // Held at 255, because one more would wrap the 8-bit counter to 0.
    if (LowLoadCount < 255) ++LowLoadCount;
    if (LowLoadCount >= QuietSamples && now - StartTime > PlannerEarliest) {
      services_.StartPlanner();
      WriteLog(LogPlain, "Remindscanner started");
    }
  } else if (LowLoadCount > 0 &&
             (now - StartTime < BusyCountsAfterStart || sinceResume < BusyCountsAfterResumeMs)) {
    // A busy sample costs one quiet one and does not restart the count: after five quiet and one
    // busy the count is 4, and three more quiet samples reach the seven needed.
    --LowLoadCount;
  }
  // From here the load no longer matters, but the check at the top still applies, so a recent
  // resume puts off this start too.
  if (now - StartTime > PlannerLatest) {
    services_.StartPlanner();
    WriteLog(LogPlain, "Remindscanner started (maximum wait time reached)");
  }
}

void THeartbeat::ReloadChannelDataWhenFree(TUser* settings) {
  if (!settings || services_.ModalDialogOpen()) return;
  // Cleared before the reload, so a request made while it runs is kept for a later beat.
  DataReloadPending = false;
  services_.ReloadChannelData();
}

// The old list has to be kept before loading replaces it, or there would be nothing to compare the
// changes with. The new list is handed out only once it is loaded, and the planner paused by the
// first step resumes in the last.
void RunChannelReload(TChannelReloadSteps& steps) {
  steps.BeginReload();
  steps.KeepOldChannels();
  steps.LoadChannelFiles();
  steps.HandOutChannels();
  steps.ShowChannelChanges();
  steps.EndReload();
}

}  // namespace qv
