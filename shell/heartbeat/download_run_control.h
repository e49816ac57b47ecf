#pragma once
// The start window's side of a download run: WM_QV_STARTDOWNLOAD opens the download window and
// starts a run, WM_QV_DOWNLOADCLOSING evaluates its end - the time of the next automatic
// download, what the new files need rescanned or reloaded - and frees the window again. The
// download window and the services around it are reached through the interfaces below.
#include "platform/core/clock.h"
#include "platform/core/messages.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace qv {

class THeartbeat;
class TUser;

// What the start window asks of the download window (TfrmDownload).
class IDownloadWindow {
public:
  virtual ~IDownloadWindow() = default;
  // 0 idle, 1 set up, 10 finished, any other value busy.
  virtual int State() const = 0;
  // The run settings: background run, the stored head-end postal code of the settings, whether the
  // run may retry; flag is the run's own flag.
  virtual void StartRun(bool flag, bool background, std::int32_t headEndValue, bool retryAllowed) = 0;
  virtual void StopRun() = 0;
  virtual void Hide() = 0;
  // The head-end selection window's runs (the head-end flag of the run settings' load mask).
  virtual bool HeadEndRun() const = 0;
  virtual bool RunSucceeded() const = 0;
  virtual bool DataComplete() const = 0;
  // Received files could not be stored: the run does not count as a download.
  virtual bool StoreFailed() const { return false; }
  // The kinds of data files the run saved anew, as TFileControl::GetFileKind numbers them.
  virtual std::set<int> NewFileKinds() const = 0;
  // The newer program version the run's server list announced; empty when none.
  virtual std::string NewVersionText() const = 0;
};

class TDownloadRunServices {
public:
  virtual ~TDownloadRunServices() = default;
  virtual TUser* Settings() = 0;
  virtual bool ChannelSetupExists() = 0;
  virtual bool MainWindowExists() = 0;
  // Shows the application's hidden top-level window again.
  virtual void RestoreApplication() = 0;
  // A new download window; the skin is reloaded first when it is marked for reloading.
  virtual std::unique_ptr<IDownloadWindow> CreateDownloadWindow() = 0;
  // The main window's download sign and the colour of its download button.
  virtual void ShowDownloadSign(bool busy) = 0;
  virtual void SetDownloaderPaused(bool paused) = 0;
  // The inventory rescans one kind of file; the planner is asked to plan again.
  virtual void ScanVdFiles() = 0;
  virtual void ScanNgFiles() = 0;
  virtual void ScanLineFiles() = 0;
  virtual void RequestPlannerRescan() = 0;
  // The banner engine takes the source list the run fetched; the main window its pages.
  virtual void ApplyNewSources() = 0;
  // Without a main window: the skin's image data goes and the application window hides.
  virtual void ReleaseSkinAndHideApplication() = 0;
};

class TDownloadRunControl {
public:
  // After this many failed runs in a row the download window may not retry.
  static constexpr int MaxRetriedRuns = 6;

  TDownloadRunControl(TDownloadRunServices& services, THeartbeat& heartbeat);
  ~TDownloadRunControl();

  // WM_QV_STARTDOWNLOAD: wParam 1 runs in the background, lParam is the run's flag.
  void StartDownload(WPARAM wParam, LPARAM lParam);
  // WM_QV_DOWNLOADCLOSING.
  void DownloadClosing();
  // The download sign, also WM_QV_STARTCOMMAND command 2.
  void UpdateDownloadSign();

  // The download window is busy in a transfer: neither idle, set up nor finished.
  bool DownloadBusy() const;

  // DownloadWindow; null while none exists.
  std::unique_ptr<IDownloadWindow> DownloadWindow;
  // Failed runs in a row: the download window counts them, a resume from suspend clears them.
  std::int32_t FailedDownloadRuns = 0;

private:
  TDownloadRunServices& services_;
  THeartbeat& heartbeat_;
};

}  // namespace qv
