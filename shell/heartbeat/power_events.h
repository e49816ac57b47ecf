#pragma once
// The start window's answers to the end of the session, to suspend and resume and to a change
// of the system time. A resume restarts the delayed start tasks' waits (they count from
// ResumeTick) and clears the count of failed download runs.
#include <cstdint>
#include <memory>

namespace qv {

class THeartbeat;
class TDownloadRunControl;
class TSessionEvents;

// Set on suspend, cleared on resume.
extern bool Suspended;

class TPowerServices {
public:
  virtual ~TPowerServices() = default;
  // The day-file cache watches the data folder, or stops watching it.
  virtual void SetDataFolderWatching(bool watching) = 0;
  // The reminder planner's thread pauses, or resumes with its extra idle time.
  virtual void PausePlanner() = 0;
  virtual void ResumePlanner() = 0;
  // The planner forgets its last clean-up pass and plans again; the cache forgets its last
  // release.
  virtual void ClockChanged() = 0;
};

class TPowerEvents {
public:
  TPowerEvents(TPowerServices& services, THeartbeat& heartbeat, TDownloadRunControl& downloads);

  // WM_POWERBROADCAST 0: false denies the suspend, which happens only while a download is in
  // a transfer; that download is stopped.
  bool QuerySuspend();
  // 4.
  void Suspend();
  // 7 and 18; nothing without a suspend before.
  void Resume();
  // WM_TIMECHANGE.
  void TimeChanged();
  // WM_QUERYENDSESSION (the session may always end) and WM_ENDSESSION: a run is stopped.
  bool QueryEndSession();
  void EndSession();

private:
  TPowerServices& services_;
  THeartbeat& heartbeat_;
  TDownloadRunControl& downloads_;
};

// The desktop session's events, delivered to `events`: before the machine sleeps a transfer in
// progress stops (the session does not wait for an answer) and the suspend follows.
std::unique_ptr<TSessionEvents> ListenToSession(TPowerEvents& events);

}  // namespace qv
