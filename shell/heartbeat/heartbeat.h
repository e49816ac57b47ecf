#pragma once
// The start window's heartbeat: one 200 ms timer on the main thread that drives all periodic
// work. Each beat first runs the delayed start tasks - the automatic download, the hourly
// rejection of old data files, the start of the reminder planner once the processor is quiet
// (or a minute after the start at the latest), the reload of the channel data after a download
// brought new channel files - and then gives every periodic service its tick.
//
// Wall time is the settings' Now (UserClockNow), tick counts the platform's 32-bit tick count,
// both from platform/core/clock.h, which tests replace; tick differences wrap at 32 bits as the
// platform's do. The services are reached through THeartbeatServices and THeartbeatTicks, so
// that the start sequence creates the heartbeat and wires it to the objects it made.
#include "platform/core/clock.h"
#include "platform/core/messages.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

class QTimer;

namespace qv {

class TUser;

class THeartbeatServices {
public:
  virtual ~THeartbeatServices() = default;
  // GlobalSettings; null while it does not exist.
  virtual TUser* Settings() = 0;
  virtual bool DownloadWindowExists() = 0;
  // Refreshes the dial-up manager's list of active connections; true when one is active.
  virtual bool DialUpConnectionActive() = 0;
  // The old data files the inventory lists for rejection, and their rejection.
  virtual std::size_t FilesToReject() = 0;
  virtual void RejectOldFiles() = 0;
  // True also when there is no planner to start.
  virtual bool PlannerStarted() = 0;
  virtual void StartPlanner() = 0;
  // The channel data is not reloaded under an open dialog; AnyModalDialogOpen() by default.
  virtual bool ModalDialogOpen();
  // Reloads the channel files and hands the new channel list out (RunChannelReload).
  virtual void ReloadChannelData() = 0;
};

// Whether the application shows a modal window.
bool AnyModalDialogOpen();

// The periodic services in the order they are ticked; each slot is called only when it is
// set, and the wiring's function ticks its object only while that exists.
struct THeartbeatTicks {
  std::function<void()> Remarks;         // the marks store's change notification and autosave
  std::function<void()> VDSocket;        // the day-file cache
  std::function<void()> Recorders;       // the recorder manager
  std::function<void()> RemindBar;
  std::function<void()> NewChannelInfo;  // the new-channel information window's auto-close
  std::function<void()> MainWindow;
  std::function<void()> RemindScanner;   // the reminder planner
  std::function<void()> LogoManager;
  std::function<void()> Downloader;      // the small download queue
};

class THeartbeat {
public:
  static constexpr int IntervalMs = 200;

  // The processor load in percent, or -1 when it cannot be measured (TCpuUsage::GetCpuUsage).
  using TLoadSource = std::function<double()>;

  // startWindow receives WM_QV_STARTDOWNLOAD; startTime is the program's StartTime.
  THeartbeat(THeartbeatServices& services, THeartbeatTicks ticks, TLoadSource load,
             HWND startWindow, TDateTime startTime);
  ~THeartbeat();
  THeartbeat(const THeartbeat&) = delete;
  THeartbeat& operator=(const THeartbeat&) = delete;

  // The timer: enabled by the end of the start sequence, disabled by the shutdown.
  void SetEnabled(bool enabled);
  bool Enabled() const;

  // One beat, as the timer runs it.
  void Beat();
  void RunDelayedStartTasks();

  // The start window's fields of the delayed tasks.
  const TDateTime StartTime;
  TDateTime NextDownloadCheck;
  TDateTime NextRejectCheck;
  TDateTime LastCpuCheck = 0;
  std::uint8_t LowLoadCount = 0;
  std::uint32_t ResumeTick = 0;  // 0 until the first resume
  bool DataReloadPending = false;

private:
  void AutomaticDownload(TDateTime now, std::uint32_t sinceResume, TUser* settings);
  void RejectOldFiles(TDateTime now, std::uint32_t sinceResume);
  void StartPlannerWhenQuiet(TDateTime now, std::uint32_t sinceResume);
  void ReloadChannelDataWhenFree(TUser* settings);

  THeartbeatServices& services_;
  const THeartbeatTicks ticks_;
  const TLoadSource load_;
  const HWND startWindow_;
  std::unique_ptr<QTimer> timer_;
};

// The steps of the reload of the channel data, in the order RunChannelReload takes them.
class TChannelReloadSteps {
public:
  virtual ~TChannelReloadSteps() = default;
  // The main window begins its reload; the second programme views and the detail window go;
  // the reminder planner pauses.
  virtual void BeginReload() = 0;
  // The new-channel information window is made and keeps a copy of the channel list.
  virtual void KeepOldChannels() = 0;
  // The brand pack and the channel files are read again and the channel groups rebuilt.
  virtual void LoadChannelFiles() = 0;
  // The day-file cache, the recorder manager and the planner take the new channel list.
  virtual void HandOutChannels() = 0;
  // The information window shows the changes and goes.
  virtual void ShowChannelChanges() = 0;
  // The banner engine's default picture, the main window's end of the reload, the planner's
  // resume, a logo check at the next tick, the channel-id list file when missing.
  virtual void EndReload() = 0;
};

void RunChannelReload(TChannelReloadSteps& steps);

}  // namespace qv
