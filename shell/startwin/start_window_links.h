#pragma once
// What the start window's heartbeat, tray icon, download runs, power events and small commands
// need of the program, answered from the global service cells. The start window makes one with
// its tray records in FormCreate and the heartbeat when the start sequence has finished.
#include <memory>

#include "platform/core/messages.h"
#include "shell/heartbeat/cpu_usage.h"
#include "shell/heartbeat/download_run_control.h"
#include "shell/heartbeat/heartbeat.h"
#include "shell/heartbeat/power_events.h"
#include "shell/startwin/application_windows.h"
#include "shell/tray/instance_commands.h"
#include "shell/tray/service_reactions.h"
#include "shell/tray/start_commands.h"
#include "shell/tray/start_tray.h"

class QWidget;

namespace qv {

class TSessionEvents;
class TSmallStartWindows;

class TStartWindowLinks : public THeartbeatServices,
                          public TDownloadRunServices,
                          public TPowerServices,
                          public TStartTrayHost,
                          public TInstanceCommandHost,
                          public TStartCommandHost,
                          public TServiceReactionHost {
public:
  // startState is the start window's StartState; cpuUsage its prepared load measurement.
  TStartWindowLinks(QWidget& startWindow, HWND handle, const std::uint8_t& startState, TCpuUsage& cpuUsage);
  ~TStartWindowLinks() override;

  // The heartbeat, the download-run control and the power events; enables the timer.
  void StartHeartbeat();
  void DisableHeartbeat();
  // The download window goes with the forms, before the services it shows.
  void FreeDownloadWindow();
  void FreeHeartbeat();
  // A new main window: minimised, it takes the program's other windows along.
  void WatchMainWindow(QWidget& mainWindow) { applicationWindows_.Watch(mainWindow); }
  // The start window's messages of the parts above; false for any other message.
  bool HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

  std::unique_ptr<THeartbeat> Heartbeat;
  std::unique_ptr<TDownloadRunControl> Downloads;
  std::unique_ptr<TPowerEvents> Power;

  // THeartbeatServices
  TUser* Settings() override;
  bool DownloadWindowExists() override;
  bool DialUpConnectionActive() override;
  std::size_t FilesToReject() override;
  void RejectOldFiles() override;
  bool PlannerStarted() override;
  void StartPlanner() override;
  void ReloadChannelData() override;

  // TDownloadRunServices
  bool ChannelSetupExists() override;
  bool MainWindowExists() override;
  void RestoreApplication() override;
  std::unique_ptr<IDownloadWindow> CreateDownloadWindow() override;
  void ShowDownloadSign(bool busy) override;
  void SetDownloaderPaused(bool paused) override;
  void ScanVdFiles() override;
  void ScanNgFiles() override;
  void ScanLineFiles() override;
  void RequestPlannerRescan() override;
  void ApplyNewSources() override;
  void ReleaseSkinAndHideApplication() override;

  // TPowerServices (PausePlanner also for TServiceReactionHost)
  void SetDataFolderWatching(bool watching) override;
  void PausePlanner() override;
  void ResumePlanner() override;
  void ClockChanged() override;

  // TStartTrayHost
  bool RemarksExist() override;
  bool AlarmsOn() override;
  void SwitchAlarms() override;
  int StartState() override;
  void Terminate() override;

  // TInstanceCommandHost
  void BringMainWindowUp() override;

  // TStartCommandHost
  void StoreGenreWindowState(LPARAM state) override;
  bool GenreWindowExists() override;
  bool GenreWindowVisible() override;
  void OpenGenreWindow() override;
  void PrepareGenreWindow(bool show) override;
  void CloseGenreWindow() override;
  void HideGenreWindow() override;
  void SetGenreButtonDown(bool down) override;
  void UpdateDownloadSign() override;
  void RemindBarToFront() override;
  void MinimiseApplication() override;
  void NormaliseTopMostWindows() override;
  void WaitWindow(LPARAM argument) override;
  void NewVersionNotice(LPARAM argument) override;

  // TServiceReactionHost
  void PostponeRecorderTasks(int milliseconds) override;
  void HandOutChannelSetup() override;
  void RescanDataFolders() override;
  void ReloadSkin(bool applyColorSet) override;
  const TLanguage* Language() override;
  TModifier* Edition() override;
  TStartTray* Tray() override { return &tray_; }
  void SetRecorderStatusPrefix(const std::string& prefix) override;

private:
  void MakeHeartbeat();
  void WriteAutorun();

  TStartTray tray_;
  TApplicationWindows applicationWindows_;
  QWidget& startWindow_;
  const HWND handle_;
  const std::uint8_t& startState_;
  TCpuUsage& cpuUsage_;
  std::unique_ptr<TSmallStartWindows> smallWindows_;
  std::unique_ptr<TSessionEvents> session_;
  // The newer version a download run announced, for the new-version notice.
  std::string pendingVersionText_;
};

}  // namespace qv
