/*
 * Turns suspend, resume, clock change and session end into calls on the power services, the
 * heartbeat and the download run control. The global flag Suspended ties Suspend and Resume
 * together, and ListenToSession routes the session's events into the same methods.
 */
#include "shell/heartbeat/power_events.h"

#include "foundation/support/log.h"
#include "platform/core/clock.h"
#include "platform/core/diagnostics.h"
#include "platform/ipc/session_events.h"
#include "shell/heartbeat/download_run_control.h"
#include "shell/heartbeat/heartbeat.h"

namespace qv {

bool Suspended = false;

TPowerEvents::TPowerEvents(TPowerServices& services, THeartbeat& heartbeat, TDownloadRunControl& downloads)
    : services_(services), heartbeat_(heartbeat), downloads_(downloads) {}

bool TPowerEvents::QuerySuspend() {
  if (!downloads_.DownloadBusy()) return true;
  WriteLog(LogPlain, "Power suspended denied while download operation pending");
  // The window is used without a null test, so DownloadBusy may be true only while DownloadWindow
  // is set.
  downloads_.DownloadWindow->StopRun();
  return false;
}

void TPowerEvents::Suspend() {
  Suspended = true;
  WriteLog(LogPlain, "Power suspended");
  services_.SetDataFolderWatching(false);
  services_.PausePlanner();
}

void TPowerEvents::Resume() {
  if (!Suspended) return;
  Suspended = false;
  heartbeat_.ResumeTick = GetTickCount();
  downloads_.FailedDownloadRuns = 0;
  WriteLog(LogPlain, "Suspended returned");
  services_.SetDataFolderWatching(true);
  services_.ResumePlanner();
}

void TPowerEvents::TimeChanged() { services_.ClockChanged(); }

bool TPowerEvents::QueryEndSession() {
  EndSession();
  return true;
}

void TPowerEvents::EndSession() {
  if (downloads_.DownloadWindow) downloads_.DownloadWindow->StopRun();
}

std::unique_ptr<TSessionEvents> ListenToSession(TPowerEvents& events) {
  // The handlers hold `events` by reference, so it must outlive the returned object.
  return std::make_unique<TSessionEvents>(TSessionEvents::THandlers{
      [&events] {
        // The result is dropped, so Suspend follows even after a false.
        events.QuerySuspend();
        events.Suspend();
      },
      [&events] { events.Resume(); },
      [&events] { events.TimeChanged(); },
  });
}

}  // namespace qv
