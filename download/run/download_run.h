#pragma once
// TDownloadRun: the controller of one programme-data download run, which the download window
// shows. A run connects (dialling where the system needs it), chooses a data server by hourly
// weights, fetches the server's index files, compares their lists with the inventory, fetches
// the missing data files (at most ParallelLimit transfers at once, index transfers included),
// checks brand packs and channel files, stores each accepted file unchanged in its kind's
// folder and posts WM_QV_DOWNLOADCLOSING once when it ends.
//
// States: 0 new, 1 ready, 2 connecting, 3 connection failed, 4 transfer error, 5 index files
// requested, 6 next server, 7 no server reached, 8 ending, 9 data phase, 10 finished.
//
// Main thread only. The transfers' hooks arrive on the main thread; WM_QV_TRANSFERFINISHED and
// WM_QV_HANGUP reach the run through its own handle.
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "download/run/data_file_store.h"
#include "download/run/download_settings.h"
#include "download/run/download_transfer.h"
#include "foundation/base/connection.h"
#include "foundation/listings/tv_dat.h"
#include "platform/http/http_thread.h"
#include "platform/core/messages.h"

namespace qv {

class TBrandpack;
class TChSetup;
class TConnManager;
class TDownloader;
class TFileControl;
class TModifier;
class TUser;

enum TDownloadState : std::uint8_t {
  dsNew = 0,
  dsReady = 1,
  dsConnecting = 2,
  dsConnectFailed = 3,
  dsTransferError = 4,
  dsIndexRequested = 5,
  dsNextServer = 6,
  dsNoServer = 7,
  dsEnding = 8,
  dsDataPhase = 9,
  dsFinished = 10,
};

// What the run shows on: the download window, or nothing for a run without one.
class IDownloadView {
public:
  virtual bool IsVisible() const = 0;
  virtual void ShowView() = 0;
  // The run's texts, buttons, gauges or calendar changed.
  virtual void RunChanged() = 0;
  // The server's message to the user, modal.
  virtual void ShowServerMessage(const std::string& Title, const std::string& Text) = 0;

protected:
  ~IDownloadView() = default;
};

// The services a run works with; those not given are left out of the run.
struct TDownloadServices {
  TUser* User = nullptr;
  TChSetup* ChannelSetup = nullptr;
  TFileControl* Inventory = nullptr;
  TBrandpack* Brandpack = nullptr;
  const TModifier* Edition = nullptr;
  TConnManager* ConnManager = nullptr;
  TDownloader* Downloader = nullptr;
  std::function<std::string(std::int32_t Id)> GetText;
  HWND StartWindow = 0, MainWindow = 0;
  // The start window's count of runs in a row that reached no server.
  std::int32_t* FailedRunCount = nullptr;
  std::uint64_t AffinityMask = 0;
  std::string ProgramVersion;
  // The banner sources of an index file.
  std::function<void(const std::vector<std::string>& Lines)> OnBannerSources;
  // Stores a received data file; StoreDataFile when not given.
  TStoreFile StoreFile;
};

class TDownloadRun {
public:
  static constexpr std::int32_t DefaultParallelLimit = 3;
  static constexpr int ClockSkewDays = 36;

  TDownloadRun(TDownloadServices Services, IDownloadView* View = nullptr);
  ~TDownloadRun();
  TDownloadRun(const TDownloadRun&) = delete;
  TDownloadRun& operator=(const TDownloadRun&) = delete;

  // The run's state and counters.
  std::uint8_t State = dsNew;
  TDownloadSettings* Settings = nullptr;  // not owned
  std::unique_ptr<TConnection> CurrentServer;
  std::vector<std::unique_ptr<TIndexFile>> IndexFiles;
  std::vector<std::unique_ptr<TDownload>> Transfers;
  std::int32_t ParallelLimit = DefaultParallelLimit;
  std::int32_t ActiveTransfers = 0;
  std::int32_t PlannedFiles = 0, FinishedFiles = 0;
  std::int64_t TotalBytes = 0;
  std::string CacheBuster;
  std::string PrefConnection;  // the preferred dial-up entry
  std::uint8_t ReceivedKinds = 0;  // bit per data-file kind 0..7 stored in this run
  bool RunCompleted = false;
  bool ClosingPosted = false;
  bool CloseWhenDone = false;
  bool QuietOnFailure = false;
  bool DataComplete = false;
  bool IndexReceived = false;
  // A data file could not be stored: the run does not count as a download, so the next
  // automatic one is not put off.
  bool StoreFailed = false;
  // Planned data files that did not arrive (refused for their size, time limit or redirect, not
  // found, timed out): the data is not complete, and the next run is due soon.
  std::int32_t MissedFiles = 0;
  std::string NewVersionText;
  // The inactivity time-out of each transfer, and the most one transfer may take in all.
  std::int32_t TransferTimeout = 30000;
  std::int32_t TransferTimeLimit = THTTPThread::DefaultTimeLimit;
  // Width of the window's work panel, where the transfer gauges line up.
  std::int32_t WorkPanelWidth = 510;

  // What the window shows.
  std::string RasText, StatusText, BusyText;
  std::vector<std::string> RasEntries;
  int RasIndex = -1;
  bool RasBoxVisible = false;
  bool GoEnabled = true, CloseEnabled = true, SetupEnabled = true;
  std::int32_t GoCaption = 114020020, CloseCaption = 114020040;
  bool HangUpButtonVisible = false, HangUpButtonEnabled = false;
  bool HangUpBoxVisible = false, HangUpBoxEnabled = false, HangUpChecked = false;
  bool GaugeAllVisible = false;
  double GaugeAllFraction = 0;
  // The calendar: the days of the current data file and whether it shows a week.
  TDateTime CalendarDay = 0;
  int CalendarDays = 0;
  bool CalendarWeekView = false;

  HWND Handle() const { return handle_; }

  void StartDownloadRun(bool Start, TDownloadSettings* Settings);
  // Stops the transfers and ends the run.
  void StopRun();
  void CloseDownload();
  // Ctrl+S: stop, end and close.
  void StopAndClose();
  // The Go button and the close button by state; true when the window is to close.
  void GoStopClick();
  bool CloseClick();
  // Closing the window: the run goes on hidden except in states 0, 1 and 10.
  void CloseQuery();
  void HangUpNow();
  // The days and channels the inventory is to want: today to today + the download days, the
  // grouped channels.
  void SetWantedFiles();
  // After the options were accepted: the wanted files again, and the request's mask takes the
  // chosen head-end.
  void OptionsAccepted();
  void ChooseConnection(int Index);

  // Server choice: clears CurrentServer, picks the next untried server and builds the index
  // list; true when one was chosen.
  bool ChooseServer();
  void ConnectAndRequest();
  void RequestIndexFiles();
  void SetDownloadState(std::uint8_t NewState);
  // One uniform number in 1..Total; replaceable in tests.
  std::function<int(int Total)> Random;

private:
  void BuildIndexList();
  void StartTransfer(TDownload& Transfer, const std::string& Suffix);
  void OnTransferProgress(TDownload& Transfer, THTTPThread& Thread);
  void OnTransferDocEnd(THTTPThread& Thread);
  void OnTransferStatus(const std::string& Message, bool IsError);
  void OnTransferTerminated(TDownload& Transfer);
  void OnRequestDone(TDownload& Transfer, THTTPThread& Thread, bool Success);
  void OnIndexReceived(TDownload& Transfer, THTTPThread& Thread);
  void OnDataReceived(TDownload& Transfer, THTTPThread& Thread);
  bool AcceptDataFile(const std::string& Name, const std::vector<std::uint8_t>& Document);
  void OnTransferDone(WPARAM Kind);
  void StartWaitingTransfers();
  void EndRun();
  void AbortAllTransfers();
  void ShowHangUpControls(bool Show, bool ButtonNotBox);
  void ApplyStateStep();
  void ShowConnectionText();
  void DescribeDataFile(const TDownload& Transfer);
  bool Dial();
  void SendClientInfo(const std::string& Url);
  void CheckClockSkew(const std::vector<std::string>& FileList);
  void CheckNewVersion(const std::string& VersionText);
  bool IsTransferListed(const std::string& Name) const;
  void ListTransfer(std::unique_ptr<TDownload> Transfer);
  // A folder took no more files: the waiting transfers are dropped with one line.
  void EndDataPhaseForFolder(const TStoreOutcome& Outcome, const std::string& Folder);
  bool Visible() const;
  void Show();
  void Changed();
  std::string Text(std::int32_t Id) const;
  std::string ServerPosition() const;
  void LoadPrefConnection();
  void SavePrefConnection() const;

  TDownloadServices services_;
  IDownloadView* view_;
  HWND handle_ = 0;
  std::int32_t gaugeColumn_ = 0;
  // The lower-case names of Transfers, and the first transfer that may still wait: the plan
  // and the starts take linear time however long the index is.
  std::unordered_set<std::string> listedNames_;
  std::size_t firstWaiting_ = 0;
  bool dataPhaseCut_ = false;  // a folder took no more files
  std::mt19937 random_;
};

}  // namespace qv
