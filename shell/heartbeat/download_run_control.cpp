/*
 * Opens the download window for a run and, when the run ends, works out when the next automatic
 * download is due and what its files require. StartDownload keeps the window in DownloadWindow;
 * DownloadClosing reads the results from it and therefore frees it late. The next check time and
 * the wish for a reload are left in the heartbeat, which acts on them in a later beat.
 */
#include "shell/heartbeat/download_run_control.h"

#include "foundation/settings/user.h"
#include "shell/heartbeat/heartbeat.h"

namespace qv {
namespace {

constexpr TDateTime Second = 1.0 / 86400;
constexpr TDateTime CompleteDataInterval = 0.75;  // 18 h
constexpr TDateTime PartialDataInterval = 2.0 / 24;
constexpr TDateTime FailureBackOff = 10 * Second;  // per failed run in a row

// TFileControl::GetFileKind's kinds.
constexpr int KindLineFile = 1;
constexpr int KindVdFile = 3;
constexpr int KindNgFile = 4;
constexpr int KindBrandPack = 5;
constexpr int KindChannelFile = 6;

}  // namespace

TDownloadRunControl::TDownloadRunControl(TDownloadRunServices& services, THeartbeat& heartbeat)
    : services_(services), heartbeat_(heartbeat) {}

TDownloadRunControl::~TDownloadRunControl() = default;

void TDownloadRunControl::StartDownload(WPARAM wParam, LPARAM lParam) {
  if (!services_.ChannelSetupExists()) return;
  services_.RestoreApplication();
  // A window that already exists is used again for the new run.
  if (!DownloadWindow) DownloadWindow = services_.CreateDownloadWindow();
  if (!DownloadWindow) return;
  const TUser* settings = services_.Settings();
  DownloadWindow->StartRun(lParam == 1, wParam == 1, settings ? settings->DownloadValue124 : 0,
                           FailedDownloadRuns < MaxRetriedRuns);
  UpdateDownloadSign();
}

void TDownloadRunControl::DownloadClosing() {
  if (!DownloadWindow) return;
  const TDateTime now = UserClockNow();
  const bool headEndRun = DownloadWindow->HeadEndRun();
  TUser* settings = services_.Settings();
  // A run that reached a server but missed files is no download, so that its retry comes soon
  // and not a day later.
  const bool missedFiles = DownloadWindow->RunSucceeded() && !DownloadWindow->DataComplete();
  if (settings && !headEndRun && !missedFiles && !DownloadWindow->StoreFailed()) settings->DownloadStamp27 = now;
  if (DownloadWindow->RunSucceeded()) {
    FailedDownloadRuns = 0;
    // The 18 hours lie beyond the 0.7 days that the heartbeat demands since the last download, so
    // the stamp does not hold up that check.
    heartbeat_.NextDownloadCheck =
        now + (DownloadWindow->DataComplete() && !headEndRun ? CompleteDataInterval : PartialDataInterval);
  } else {
    // Three failed runs in a row, for example, put the next check 30 seconds ahead.
    heartbeat_.NextDownloadCheck = now + FailedDownloadRuns * FailureBackOff;
  }
  services_.SetDownloaderPaused(settings && settings->DialUpConnection);
  DownloadWindow->Hide();
  if (services_.MainWindowExists()) services_.ShowDownloadSign(false);

  const std::set<int> kinds = DownloadWindow->NewFileKinds();
  if (kinds.count(KindVdFile)) {
    services_.ScanVdFiles();
    services_.RequestPlannerRescan();
  }
  if (kinds.count(KindNgFile)) {
    services_.ScanNgFiles();
    services_.RequestPlannerRescan();
  }
  if (kinds.count(KindLineFile)) services_.ScanLineFiles();
  // Only noted here; the heartbeat reloads once no modal dialog is open.
  if (kinds.count(KindBrandPack) || kinds.count(KindChannelFile)) heartbeat_.DataReloadPending = true;

  services_.ApplyNewSources();
  DownloadWindow.reset();
  if (!services_.MainWindowExists()) services_.ReleaseSkinAndHideApplication();
  // With the window gone DownloadBusy is false, so this leaves the sign off.
  UpdateDownloadSign();
}

bool TDownloadRunControl::DownloadBusy() const {
  if (!DownloadWindow) return false;
  const int state = DownloadWindow->State();
  return state != 0 && state != 1 && state != 10;
}

void TDownloadRunControl::UpdateDownloadSign() {
  if (services_.MainWindowExists()) services_.ShowDownloadSign(DownloadBusy());
}

}  // namespace qv
