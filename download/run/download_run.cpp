/*
 * Drives a download run as a state machine fed by window messages. StartDownloadRun resets the run
 * and, when it is to start, goes through ChooseServer and ConnectAndRequest to RequestIndexFiles.
 * Transfers then report through the hooks set in StartTransfer, and the end of each comes back as
 * a posted message to OnTransferDone, which tries the next server, starts waiting transfers or
 * ends the run. State, ActiveTransfers and Transfers are shared by these steps, so a TDownload
 * must stay alive while hooks of its thread still point at it.
 */
#include "download/run/download_run.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "download/dialup/conn_manager.h"
#include "download/editions/modifier.h"
#include "platform/http/http_thread.h"
#include "platform/http/single_get.h"
#include "download/inventory/brandpack.h"
#include "download/inventory/client_info.h"
#include "download/inventory/file_control.h"
#include "download/run/document_limits.h"
#include "download/queue/downloader.h"
#include "foundation/base/number_utils.h"
#include "foundation/files/global_paths.h"
#include "foundation/files/path_utils.h"
#include "foundation/listings/ch_setup.h"
#include "foundation/settings/user.h"
#include "foundation/support/log.h"
#include "platform/core/diagnostics.h"
#include "platform/core/program_messages.h"
#include "platform/core/registry.h"
#include "platform/core/registry_values.h"
#include "platform/core/text.h"

namespace qv {
namespace {

// Sent as the WPARAM of WM_QV_TRANSFERFINISHED. OnTransferDone compares only with IndexTransfer,
// so another value takes the data path.
constexpr WPARAM IndexTransfer = 1;
constexpr WPARAM DataTransfer = 2;
constexpr char PrefConnectionValue[] = "PrefConnection";
// The transfer gauges: 2 pixels wide with 2 pixels between, from 20 pixels in.
constexpr int GaugeWidth = 2, GaugeGap = 2, GaugeLeft = 20;

void LogLine(std::uint8_t Kind, const std::string& Text) { WriteLog(Kind, Text); }

}  // namespace

TDownloadRun::TDownloadRun(TDownloadServices Services, IDownloadView* View)
    : services_(std::move(Services)), view_(View), random_(std::random_device{}()) {
  // Both ends belong to the range, so total must be at least 1.
  Random = [this](int total) { return std::uniform_int_distribution<int>(1, total)(random_); };
  // Through this window the run reacts to a finished transfer after the hook that posted the
  // message has returned, not from inside it.
  handle_ = AllocateHWnd([this](UINT msg, WPARAM wParam, LPARAM) -> LRESULT {
    if (msg == WM_QV_TRANSFERFINISHED) OnTransferDone(wParam);
    if (msg == WM_QV_HANGUP) HangUpNow();
    return 0;
  });
  BusyText = Text(114020621);
  if (services_.ConnManager) services_.ConnManager->OnError = [](TConnManager*, TRASErrorCode, const std::string& text) {
    LogLine(LogError, "dial-up: " + text);
  };
  LoadPrefConnection();
}

// The handle goes first, so that no queued message reaches a run being destroyed. The abort then
// detaches the running threads, whose hooks hold pointers to this run and to its transfers.
TDownloadRun::~TDownloadRun() {
  DeallocateHWnd(handle_);
  AbortAllTransfers();
  if (services_.User) services_.User->AutoHangUp = HangUpChecked;
  if (services_.ConnManager) services_.ConnManager->OnError = nullptr;
  SavePrefConnection();
}

std::string TDownloadRun::Text(std::int32_t Id) const { return services_.GetText ? services_.GetText(Id) : std::string(); }

bool TDownloadRun::Visible() const { return view_ && view_->IsVisible(); }

void TDownloadRun::Show() {
  if (view_) view_->ShowView();
}

void TDownloadRun::Changed() {
  if (view_) view_->RunChanged();
}

void TDownloadRun::LoadPrefConnection() {
  if (GlobalRegistryKey.empty()) return;
  // A value of another kind counts as none, so the window still opens.
  if (const std::optional<std::string> stored = ReadRegistryText(HKEY_CURRENT_USER, GlobalRegistryKey, PrefConnectionValue))
    PrefConnection = *stored;
}

void TDownloadRun::SavePrefConnection() const {
  if (GlobalRegistryKey.empty()) return;
  // The destructor calls this method, and an exception leaving a destructor would end the program,
  // so a registry failure is only logged.
  try {
    TRegistry registry;
    registry.SetRootKey(HKEY_CURRENT_USER);
    if (registry.OpenKey(GlobalRegistryKey, true)) registry.WriteString(PrefConnectionValue, PrefConnection);
  } catch (const std::exception& error) {
    LogLine(LogError, std::string("PrefConnection not stored: ") + error.what());
  }
}

// NewSettings is dereferenced and must not be null. A call during a run still takes over the
// settings, counts up and reads the user's hang-up choice, but then at most shows the view; the
// reset below is reached only from dsNew and dsReady.
void TDownloadRun::StartDownloadRun(bool Start, TDownloadSettings* NewSettings) {
  Settings = NewSettings;
  TUser& user = *services_.User;
  ++user.DownloadCounter29;
  if (user.ProxyEnabled) {
    const double now = UserClockNow();
    // The fraction of the day in thousandths makes the address differ from one fetch to a later
    // one: at 18:00 the fraction is 0.75 and the suffix "?ab=750". It goes to the index files;
    // data files are requested without it.
    CacheBuster = user.ProxyOption != 0
                      ? "?ab=" + std::to_string(static_cast<int>(std::trunc((now - std::floor(now)) * 1000)))
                      : std::string();
  }
  // A background run waits for no click.
  if (Settings->Background) Start = true;
  HangUpChecked = user.AutoHangUp;
  if (State != dsNew && State != dsReady) {
    if (!Settings->Background) Show();
    return;
  }
  GaugeAllVisible = false;
  RunCompleted = true;
  ClosingPosted = false;
  CurrentServer.reset();
  ReceivedKinds = 0;
  for (auto& server : services_.Brandpack->Servers) server->Tried = false;

  TConnManager* connections = services_.ConnManager;
  RasEntries.clear();
  RasIndex = -1;
  if (connections) {
    connections->Refresh();
    RasEntries = connections->Entries;
    const auto preferred = std::find(RasEntries.begin(), RasEntries.end(), PrefConnection);
    // A preferred entry that is no longer listed gives way to the first one. With no entries
    // RasIndex stays -1, and Dial then lets the run go on without dialling.
    if (!RasEntries.empty()) RasIndex = preferred != RasEntries.end() ? static_cast<int>(preferred - RasEntries.begin()) : 0;
  }

  SetWantedFiles();
  SetDownloadState(dsReady);
  if (!Settings->Background) Show();
  if (Start) {
    if (ChooseServer())
      ConnectAndRequest();
    else
      SetDownloadState(dsNoServer);
  }
}

void TDownloadRun::SetWantedFiles() {
  TFileControl& inventory = *services_.Inventory;
  // The time of day is cut off, so the range starts with the whole of today; with DownloadDays 7
  // the last wanted day is today + 7.
  const TDateTime today = std::trunc(UserClockNow());
  inventory.FirstWantedDay = today;
  inventory.LastWantedDay = today + services_.User->DownloadDays;
  // This method runs at each start and again after the options, so the old numbers have to go
  // first or they would pile up.
  inventory.WantedNumbers.clear();
  if (services_.ChannelSetup) {
    // Before the first channel group exists (a first start) the whole line-up is wanted, or the
    // first run would fetch no programme data and still end as up to date.
    const TIntObjList& grouped = services_.ChannelSetup->GetGroupedChannels();
    const TIntObjList& wanted = grouped.GetCount() > 0 ? grouped : services_.ChannelSetup->GetChannels();
    for (int i = 0; i < wanted.GetCount(); ++i) inventory.WantedNumbers.push_back(wanted.GetKey(i));
  }
}

void TDownloadRun::OptionsAccepted() {
  SetWantedFiles();
  // Before the first StartDownloadRun there are no settings to change, and only the wanted files
  // are renewed.
  if (!Settings) return;
  Settings->Mask.PostalCode = services_.User->DownloadValue124;
  Settings->Mask.LineGroupNumber = -1;
}

// True means that the run may go on, which includes having no connection manager, being connected
// already and having no entry to dial.
bool TDownloadRun::Dial() {
  TConnManager* connections = services_.ConnManager;
  if (!connections) return true;
  connections->Refresh();
  // Dialling is needed where the system offers dial-up entries and none is connected.
  const bool needed = !connections->Connected && !connections->Entries.empty();
  if (!needed || RasIndex < 0) return true;
  // SendMessage waits for each window, so both know of the dialling before it begins. The second
  // loop takes the notice back whether or not the dialling succeeded.
  for (HWND window : {services_.MainWindow, services_.StartWindow})
    if (window) SendMessage(window, WM_QV_DIALING, 1, 0);
  const bool dialled = connections->Dial(RasIndex, handle_);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  for (HWND window : {services_.MainWindow, services_.StartWindow})
    if (window) SendMessage(window, WM_QV_DIALING, 0, 0);
  return dialled;
}

void TDownloadRun::ConnectAndRequest() {
  TBrandpack& brandpack = *services_.Brandpack;
  if (brandpack.Servers.empty()) {
    LogLine(LogError, "no connection found");
    return;
  }
  services_.Inventory->Rescan();
  RunCompleted = false;
  SetDownloadState(dsConnecting);
  if (!Dial()) {
    SetDownloadState(dsConnectFailed);
    return;
  }
  TUser& user = *services_.User;
  const double now = UserClockNow();
  const bool connected = !services_.ConnManager || services_.ConnManager->Connected;
  // The interval and both clock values count days, and an interval below 1 is raised to 1: with a
  // stamp of 100.0 the next report goes out once the clock has passed 101.0.
  if (now - std::max<int>(1, brandpack.ReportInterval) > user.DownloadStamp25 && !brandpack.ReportUrl.empty() &&
      connected && services_.Edition) {
    SendClientInfo(brandpack.ReportUrl +
                   BuildClientInfo(user, services_.Edition->EditionNumber, services_.Edition->ClientInfoKey));
    // The stamp moves whatever became of the report, so one that failed is not repeated before the
    // interval is over.
    user.DownloadStamp25 = now;
  }
  if (services_.Downloader) services_.Downloader->SetPaused(false);
  RequestIndexFiles();
}

void TDownloadRun::SendClientInfo(const std::string& Url) {
  if (Url.empty()) return;
  const TUser& user = *services_.User;
  THttpGetOptions options;
  // ProxyPortText is the port for the request itself and applies with or without a proxy, while
  // ProxyKindText carries the port of the proxy. StartTransfer pairs them the same way.
  options.Port = user.ProxyPortText;
  if (user.ProxyEnabled) {
    options.ProxyHost = user.ProxyHost;
    options.ProxyPort = user.ProxyKindText;
    options.ProxyUser = user.ProxyUser;
    options.ProxyPassword = user.ProxyPassword;
  }
  options.TimeoutMs = TransferTimeout;
  // The reply is not read, and a report that does not get through changes nothing.
  HttpGetOnce(Url, options);
}

void TDownloadRun::RequestIndexFiles() {
  // These counts belong to one server; starting again from 0 keeps a failed server's figures out
  // of the next try.
  TotalBytes = PlannedFiles = FinishedFiles = MissedFiles = 0;
  SetDownloadState(dsIndexRequested);
  for (auto& index : IndexFiles) {
    // OnTransferDone treats tsRequested as pending, so the server is not given up while this index
    // is on its way.
    index->State = tsRequested;
    auto transfer = std::make_unique<TDownload>();
    transfer->IndexFile = index.get();
    transfer->FileName = index->Name;
    transfer->BaseURL = index->BaseURL;
    // The reference is taken before the pointer is moved into Transfers. It stays good because the
    // move passes on ownership and leaves the object where it is.
    TDownload& started = *transfer;
    ListTransfer(std::move(transfer));
    StartTransfer(started, CacheBuster);
    LogLine(LogPlain, "server list requested: " + AddTrailingSlash(index->BaseURL) + index->Name);
  }
  // Masks that admit no index file leave nothing to wait for: treat the server as failed.
  if (IndexFiles.empty()) PostMessage(handle_, WM_QV_TRANSFERFINISHED, IndexTransfer, 0);
}

void TDownloadRun::StartTransfer(TDownload& Transfer, const std::string& Suffix) {
  const TUser& user = *services_.User;
  auto* thread = new THTTPThread;
  thread->AffinityMask = services_.AffinityMask;
  thread->Owner = &Transfer;
  thread->FileName = Transfer.FileName;
  // The whole address is lower-cased, suffix included, while thread->FileName keeps its spelling,
  // which is the one a data file is stored under.
  thread->URL = LowerCaseAscii(AddTrailingSlash(Transfer.BaseURL) + Transfer.FileName + Suffix);
  thread->Port = user.ProxyPortText;
  thread->Timeout = TransferTimeout;
  thread->TimeLimit = TransferTimeLimit;
  // A transfer with an IndexFile gets the index bound, whatever kind its name suggests.
  thread->MaxSize = DocumentSizeLimit(Transfer.FileName, Transfer.IndexFile != nullptr);
  if (user.ProxyEnabled) {
    thread->ProxyHost = user.ProxyHost;
    thread->ProxyPort = user.ProxyKindText;
    thread->ProxyUser = user.ProxyUser;
    thread->ProxyPassword = user.ProxyPassword;
  }
  // The hooks keep this raw pointer. It outlasts growth of Transfers, which holds each TDownload
  // by unique_ptr, but not the removal of an entry, so a running thread must be detached before
  // its entry goes.
  TDownload* transfer = &Transfer;
  thread->OnProgress = [this, transfer](THTTPThread* sender) { OnTransferProgress(*transfer, *sender); };
  thread->OnDocEnd = [this](THTTPThread* sender) { OnTransferDocEnd(*sender); };
  thread->OnRequestDone = [this, transfer](THTTPThread* sender, bool success) {
    OnRequestDone(*transfer, *sender, success);
  };
  thread->OnFinished = [this, transfer](THTTPThread*) { OnTransferTerminated(*transfer); };
  thread->OnStatus = [this](THTTPThread*, const std::string& text, bool isError) { OnTransferStatus(text, isError); };
  thread->OnLog = LogLine;

  Transfer.GaugeColumn = gaugeColumn_;
  Transfer.GaugePosition = 0;
  ++gaugeColumn_;
  // With WorkPanelWidth 510 column 120 is the last one used: for 121 the sum 121 * 4 + 20 = 504
  // passes 500, and the next gauge goes back to column 0.
  if (WorkPanelWidth - 10 < gaugeColumn_ * (GaugeWidth + GaugeGap) + GaugeLeft) gaugeColumn_ = 0;
  if (user.ProxyEnabled) {
    LogLine(LogPlain, "proxy stdport:" + user.ProxyPortText);
    LogLine(LogPlain, "proxy port:" + user.ProxyKindText + " name: " + user.ProxyHost);
  }
  // The count, the thread pointer and the state are set before Start, so that no hook meets a
  // transfer that is not yet counted.
  ++ActiveTransfers;
  DescribeDataFile(Transfer);
  Transfer.Thread = thread;
  Transfer.State = tsRequested;
  thread->Start();
  Changed();
}

void TDownloadRun::OnTransferProgress(TDownload& Transfer, THTTPThread& Thread) {
  // Both values are kept at 1 or more, so a Total of 0 still leaves a maximum that can be divided
  // by.
  Transfer.GaugePosition = std::clamp(Thread.Received, 1, 2100000);
  Transfer.GaugeMax = std::clamp(Thread.Total, 1, 2100000);
  Transfer.GaugeVisible = true;
  Transfer.State = tsReceiving;
  Changed();
}

void TDownloadRun::OnTransferDocEnd(THTTPThread& Thread) {
  // Index and data transfers share this hook, so the total shown includes the index files.
  TotalBytes += static_cast<std::int64_t>(Thread.Document.size());
  RasText = BusyText + " (" + IntToStrGrouped(TotalBytes) + " " + Text(114020622) + ")";
  Changed();
}

void TDownloadRun::OnTransferStatus(const std::string& Message, bool IsError) {
  if (IsError) SetDownloadState(dsTransferError);
  // Set after the state change, so that no text written by the change hides the message.
  RasText = Message;
  Changed();
}

void TDownloadRun::OnTransferTerminated(TDownload& Transfer) {
  Transfer.GaugeVisible = false;
  // Clearing the pointer together with the count keeps AbortAllTransfers from counting the same
  // transfer down again.
  Transfer.Thread = nullptr;
  --ActiveTransfers;
  // An index transfer posts both messages, in this order: the first checks whether the server has
  // failed altogether, the second starts the data files that the index may have planned.
  if (Transfer.IndexFile) PostMessage(handle_, WM_QV_TRANSFERFINISHED, IndexTransfer, 0);
  PostMessage(handle_, WM_QV_TRANSFERFINISHED, DataTransfer, 0);
  Changed();
}

void TDownloadRun::OnRequestDone(TDownload& Transfer, THTTPThread& Thread, bool Success) {
  if (Transfer.IndexFile && Success) {
    OnIndexReceived(Transfer, Thread);
  } else if (Transfer.IndexFile) {
    Transfer.IndexFile->State = tsFailed;
    Transfer.State = tsFailed;
    RasText = Thread.StatusText;
  } else {
    // Data transfers come here after a failure too; OnDataReceived reads the result from the
    // thread and counts the miss.
    OnDataReceived(Transfer, Thread);
  }
  Changed();
}

// The comparison ignores case because addresses are lower-cased: two spellings of a name would
// fetch the same document from a server.
bool TDownloadRun::IsTransferListed(const std::string& Name) const { return listedNames_.contains(LowerCaseAscii(Name)); }

void TDownloadRun::ListTransfer(std::unique_ptr<TDownload> Transfer) {
  // The name must be read before the move below, which leaves Transfer null.
  listedNames_.insert(LowerCaseAscii(Transfer->FileName));
  Transfers.push_back(std::move(Transfer));
}

void TDownloadRun::OnTransferDone(WPARAM Kind) {
  if (Kind == IndexTransfer) {
    // An index in tsDone counts as pending too, because it shows that the server answered. With
    // one index failed and another done the run stays with this server; it moves on only when none
    // is in these states, as with an empty list.
    const bool pending = std::any_of(IndexFiles.begin(), IndexFiles.end(), [](const auto& index) {
      return index->State == tsRequested || index->State == tsReceiving || index->State == tsDone;
    });
    if (pending) return;
    LogLine(LogPlain, "no server lists found.");
    ++services_.User->DownloadCounter28;
    if (ChooseServer()) {
      SetDownloadState(dsNextServer);
      ConnectAndRequest();
      return;
    }
    if (services_.FailedRunCount) ++*services_.FailedRunCount;
    SetDownloadState(dsNoServer);
    if (!Visible()) {
      if (QuietOnFailure)
        CloseDownload();
      else
        Show();
    }
    return;
  }
  // A failed transfer (state 4) does not hold up the files still waiting: the run gets what it
  // can, and the inventory asks for the rest next time.
  const bool failedInDataPhase = State == dsTransferError && IndexReceived;
  if (State == dsEnding || State == dsDataPhase || failedInDataPhase) {
    StartWaitingTransfers();
    // Every planned transfer has ended; without failures the data is complete.
    if (ActiveTransfers == 0 && State != dsTransferError && !StoreFailed) {
      // Missed files do not keep the run from being completed: with MissedFiles 2, RunCompleted
      // becomes true and DataComplete false.
      DataComplete = MissedFiles == 0;
      RunCompleted = true;
    }
    // With nothing left running, this state lets the test below end the run within the same call.
    if (ActiveTransfers == 0) SetDownloadState(dsEnding);
  }
  // Once the running transfers have ended, a run with a transfer error ends too, so that a
  // hidden run does not wait for ever.
  if (State == dsEnding || (State == dsTransferError && ActiveTransfers == 0)) EndRun();
}

// Fills the free places: with ParallelLimit 3 and one transfer running, two more start.
// StartTransfer raises ActiveTransfers, which stops the loop. Index transfers are in the list as
// well, but they have left tsNew and are stepped over.
void TDownloadRun::StartWaitingTransfers() {
  // Nothing more once a folder took no more files, also from an index read after that.
  if (dataPhaseCut_) return;
  // Transfers leave state 0 only in list order or all at once, and new ones are appended.
  for (; firstWaiting_ < Transfers.size() && ActiveTransfers < ParallelLimit; ++firstWaiting_) {
    TDownload& transfer = *Transfers[firstWaiting_];
    if (transfer.State == tsNew) StartTransfer(transfer, "");
  }
}

void TDownloadRun::EndRun() {
  // Posted, so the line is dropped only after this method has set dsFinished and returned.
  if (HangUpChecked && services_.ConnManager && !services_.ConnManager->Disabled)
    PostMessage(handle_, WM_QV_HANGUP, AllOnesWParam, AllOnesLParam);
  SetDownloadState(dsFinished);
  if (!Visible() || CloseWhenDone) CloseDownload();
}

void TDownloadRun::StopRun() {
  // A run that is ready or finished keeps its state, so it is not ended a second time below.
  if (State != dsReady && State != dsFinished) SetDownloadState(dsEnding);
  AbortAllTransfers();
  // Aborted transfers report nothing: end the run here rather than wait in state 8.
  if (State == dsEnding) EndRun();
}

void TDownloadRun::StopAndClose() {
  CloseWhenDone = true;
  // StopRun leaves dsReady and dsFinished as they are and would not reach EndRun from them.
  // Setting dsEnding first makes it end, and so close, from these states too.
  SetDownloadState(dsEnding);
  StopRun();
}

void TDownloadRun::AbortAllTransfers() {
  for (auto& transfer : Transfers) {
    transfer->GaugeVisible = false;
    if (transfer->Thread) {
      // Detach comes before Abort, so that the abort is not reported through the hooks and the
      // transfer is not counted down twice.
      transfer->Thread->Detach();
      transfer->Thread->Abort();
      // A detached transfer no longer counts, so a later round can start its own.
      --ActiveTransfers;
    }
    transfer->Thread = nullptr;
    // Waiting transfers are marked as well as running ones, so StartWaitingTransfers finds nothing
    // in tsNew afterwards.
    transfer->State = tsFailed;
  }
  ActiveTransfers = std::max(0, ActiveTransfers);
}

void TDownloadRun::CloseDownload() {
  // The end of a run and the close button can both lead here. The flag lets the messages out once,
  // until StartDownloadRun clears it.
  if (ClosingPosted) return;
  ClosingPosted = true;
  if (services_.StartWindow) PostMessage(services_.StartWindow, WM_QV_DOWNLOADCLOSING, 0, 0);
  if (Settings && Settings->RequesterWindow) PostMessage(Settings->RequesterWindow, WM_QV_DOWNLOADCLOSING, 0, 0);
}

void TDownloadRun::GoStopClick() {
  switch (State) {
    case dsReady:
      // Servers that failed in an earlier try may be chosen again.
      for (auto& server : services_.Brandpack->Servers) server->Tried = false;
      if (ChooseServer())
        ConnectAndRequest();
      else
        SetDownloadState(dsNoServer);
      break;
    case dsConnectFailed:
    case dsTransferError:
    // After a failure a click does not start again directly: it asks for dsFinished, a click there
    // asks for dsReady, and only from dsReady does a new try begin.
    case dsNoServer: SetDownloadState(dsFinished); break;
    case dsIndexRequested:
    case dsEnding:
    case dsDataPhase: SetDownloadState(dsEnding); break;
    case dsFinished: SetDownloadState(dsReady); break;
    // dsNew, dsConnecting and dsNextServer ignore the click.
    default: break;
  }
}

bool TDownloadRun::CloseClick() {
  switch (State) {
    case dsReady:
    case dsConnectFailed:
    case dsTransferError:
    case dsNoServer:
    case dsFinished: CloseDownload(); return true;
    case dsIndexRequested:
    case dsEnding:
    case dsDataPhase: return true;  // hidden, the run goes on
    // In dsNew, dsConnecting and dsNextServer the window stays open.
    default: return false;
  }
}

void TDownloadRun::CloseQuery() {
  if (State == dsNew || State == dsReady || State == dsFinished) CloseDownload();
}

void TDownloadRun::HangUpNow() {
  TConnManager* connections = services_.ConnManager;
  if (connections && connections->ActiveConnection) connections->HangUp(connections->ActiveConnection);
  HangUpButtonEnabled = false;
  Changed();
}

void TDownloadRun::ChooseConnection(int Index) {
  if (Index < 0 || Index >= static_cast<int>(RasEntries.size())) return;
  RasIndex = Index;
  // The name is kept rather than the index, because the entries are read anew at each start and
  // their order may differ; StartDownloadRun looks the name up again.
  PrefConnection = RasEntries[static_cast<std::size_t>(Index)];
}

}  // namespace qv
