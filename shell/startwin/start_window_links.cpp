/*
 * Connects the start window's messages and the background parts to the global services.
 * HandleMessage is the way in: it deals with the download and autorun messages here and hands the
 * others to the command, tray and service handlers, which call back through the overrides below.
 * Those overrides look up the global cells at the moment of the call, and most do nothing or give
 * a neutral answer while a service is absent. Heartbeat, Downloads, Power and session_ are made
 * together and taken down in reverse order, since the later ones refer to the earlier.
 */
#include "shell/startwin/start_window_links.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include "foundation/support/log.h"
#include "options/newchannels/frm_new_channel_user_info.h"
#include "platform/core/diagnostics.h"
#include "platform/core/program_messages.h"
#include "platform/ipc/session_events.h"
#include "shell/genres/frm_tv_art_sel.h"
#include "shell/nextview/next_view_list.h"
#include "shell/sequence/skin_loading.h"
#include "shell/sequence/start_sequence.h"
#include "shell/sequence/window_cells.h"
#include "shell/services/application.h"
#include "shell/services/global_services.h"
#include "shell/smallwin/small_start_windows.h"
#include "shell/startwin/channel_reload.h"
#include "shell/startwin/download_window_link.h"
#include "shell/tray/autorun.h"
#include "ui/buttons/speed_button97.h"

namespace qv {
namespace {

// The tray pictures until the edition brings its own: a bell-coloured disc, grey when off.
QIcon TrayPicture(QColor colour) {
  // A new pixmap's content is undefined, hence the transparent fill. The disc covers 14 of the 16
  // pixels from offset 1, which leaves a margin of one pixel on each side.
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(colour);
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(1, 1, 14, 14);
  return QIcon(pixmap);
}

// The callbacks test their cell at each tick and keep no pointer, so a service made after the
// heartbeat joins in and a freed one is skipped.
THeartbeatTicks ServiceTicks() {
  THeartbeatTicks ticks;
  ticks.Remarks = [] {
    if (GlobalRemarks) GlobalRemarks->TimerTick();
  };
  ticks.VDSocket = [] {
    if (GlobalVDSocket) GlobalVDSocket->Tick();
  };
  ticks.Recorders = [] {
    if (GlobalRecorders) GlobalRecorders->Tick();
  };
  ticks.RemindBar = [] {
    if (RemindBarWindow) RemindBarWindow->Tick();
  };
  ticks.RemindScanner = [] {
    if (GlobalRemindScanner) GlobalRemindScanner->Tick();
  };
  ticks.LogoManager = [] {
    if (GlobalLogoManager) GlobalLogoManager->Tick();
  };
  ticks.NewChannelInfo = [] {
    if (NewChannelInfoWindow) NewChannelInfoWindow->CheckAutoClose();
  };
  ticks.MainWindow = [] {
    if (MainWindow) MainWindow->HeartbeatTick();
  };
  ticks.Downloader = [] {
    if (GlobalDownloader) GlobalDownloader->Tick();
  };
  return ticks;
}

// Gathered anew for each call, because language, brand pack, edition and skin may have changed
// since the last one. The pointers are borrowed from the cells; of the skin only its presence is
// passed on.
TSmallWindowServices SmallWindowServices() {
  return {GlobalLanguage.get(), GlobalBrandpack.get(), GlobalModifier.get(), GlobalSkin != nullptr};
}

}  // namespace

// startState and cpuUsage are kept as references, so both must outlive this object; StartState()
// thereby gives the start window's present value, not the one at construction.
TStartWindowLinks::TStartWindowLinks(QWidget& startWindow, HWND handle, const std::uint8_t& startState,
                                     TCpuUsage& cpuUsage)
    : tray_(*this, handle, GlobalProductName, TrayPicture(QColor(0xE8, 0xB0, 0x20)), TrayPicture(Qt::gray)),
      startWindow_(startWindow),
      handle_(handle),
      startState_(startState),
      cpuUsage_(cpuUsage) {}

// Done in the body, while all members still exist. Left to member destruction, Power, Downloads
// and Heartbeat would go after tray_ and applicationWindows_, because they are declared before
// them.
TStartWindowLinks::~TStartWindowLinks() { FreeHeartbeat(); }

// MakeHeartbeat changes nothing when an early download has already made the parts; this call then
// just switches the timer on. It also switches it on again after DisableHeartbeat.
void TStartWindowLinks::StartHeartbeat() {
  MakeHeartbeat();
  Heartbeat->SetEnabled(true);
  WriteLog(LogPlain, "heartbeat running");
}

// A download the welcome window asks for arrives before the heartbeat runs.
void TStartWindowLinks::MakeHeartbeat() {
  // Heartbeat stands for the whole set: if it exists, the other three were made with it. The order
  // is fixed, as Downloads takes the heartbeat, Power takes both, and the session listener takes
  // Power.
  if (!Heartbeat) {
    Heartbeat = std::make_unique<THeartbeat>(*this, ServiceTicks(), [this] { return cpuUsage_.GetCpuUsage(); },
                                             handle_, qv::StartTime);
    Downloads = std::make_unique<TDownloadRunControl>(*this, *Heartbeat);
    Power = std::make_unique<TPowerEvents>(*this, *Heartbeat, *Downloads);
    session_ = ListenToSession(*Power);
  }
}

void TStartWindowLinks::FreeDownloadWindow() {
  // The run control itself stays, so a closing message that arrives later still finds it.
  if (Downloads) Downloads->DownloadWindow.reset();
}

// Stops the ticking but keeps the objects, so Downloads and Power can still be used until
// FreeHeartbeat.
void TStartWindowLinks::DisableHeartbeat() {
  if (Heartbeat) Heartbeat->SetEnabled(false);
}

// The download window goes with the forms, the heartbeat after every service it ticks.
void TStartWindowLinks::FreeHeartbeat() {
  // The reverse of MakeHeartbeat: no part may outlive one it holds a reference to. Resetting an
  // empty pointer does nothing, so the destructor may call this again after an explicit call.
  session_.reset();
  Power.reset();
  Downloads.reset();
  Heartbeat.reset();
}

bool TStartWindowLinks::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  // No branch changes the result, so a handled message is answered with 0.
  result = 0;
  switch (msg) {
    case WM_QV_INSTANCECOMMAND:
      HandleInstanceCommand(wParam, handle_, *this);
      return true;
    case WM_QV_STARTCOMMAND:
      HandleStartCommand(wParam, lParam, *this);
      return true;
    case WM_QV_STARTDOWNLOAD:
      // Makes sure that Downloads exists for the next line, even when the welcome window asks
      // before StartHeartbeat.
      MakeHeartbeat();
      Downloads->StartDownload(wParam, lParam);
      return true;
    case WM_QV_DOWNLOADCLOSING:
      // The message is posted and may arrive after FreeHeartbeat; it then counts as handled
      // without effect.
      if (Downloads) Downloads->DownloadClosing();
      return true;
    case WM_QV_WRITEAUTORUN:
      WriteAutorun();
      return true;
    default:
      // The service reactions see a message only if the tray has declined it.
      return tray_.HandleMessage(msg, wParam, lParam) || HandleServiceMessage(msg, wParam, lParam, *this);
  }
}

void TStartWindowLinks::WriteAutorun() {
  // The entry depends on both the standby mode and the number of reminders; with either unknown,
  // the existing entry is left as it is.
  if (!GlobalSettings || !GlobalRemarks) return;
  if (!UpdateAutorun(GlobalSettings->StandbyMode, GlobalRemarks->Reminders.GetCount(), GlobalProductName,
                     QCoreApplication::applicationFilePath().toStdString())) {
    WriteLog(LogError, "autorun entry could not be written");
  }
}

TUser* TStartWindowLinks::Settings() { return GlobalSettings.get(); }
bool TStartWindowLinks::DownloadWindowExists() { return Downloads && Downloads->DownloadWindow; }
// No dial-up connections on this platform.
bool TStartWindowLinks::DialUpConnectionActive() { return false; }
std::size_t TStartWindowLinks::FilesToReject() { return GlobalFileControl ? GlobalFileControl->OldFiles.size() : 0; }
void TStartWindowLinks::RejectOldFiles() {
  if (GlobalFileControl) GlobalFileControl->RejectOldFiles();
}
// Without a scanner the answer is true, since there is nothing that could be started.
bool TStartWindowLinks::PlannerStarted() { return !GlobalRemindScanner || GlobalRemindScanner->Started(); }
void TStartWindowLinks::StartPlanner() {
  if (GlobalRemindScanner) GlobalRemindScanner->Start();
}
void TStartWindowLinks::ReloadChannelData() { ReloadProgramChannelData(); }

bool TStartWindowLinks::ChannelSetupExists() { return GlobalChannelSetup != nullptr; }
bool TStartWindowLinks::MainWindowExists() { return MainWindow != nullptr; }
void TStartWindowLinks::RestoreApplication() { applicationWindows_.Restore(); }
// Downloads is used unchecked, so this may be called only once MakeHeartbeat has stored the run
// control.
std::unique_ptr<IDownloadWindow> TStartWindowLinks::CreateDownloadWindow() {
  return std::make_unique<TDownloadWindowLink>(Downloads->FailedDownloadRuns);
}
void TStartWindowLinks::ShowDownloadSign(bool busy) {
  if (MainWindow) MainWindow->ShowDownloadSign(busy);
}
void TStartWindowLinks::SetDownloaderPaused(bool paused) {
  if (GlobalDownloader) GlobalDownloader->SetPaused(paused);
}
void TStartWindowLinks::ScanVdFiles() {
  if (GlobalFileControl) GlobalFileControl->ScanVdFiles();
}
void TStartWindowLinks::ScanNgFiles() {
  if (GlobalFileControl) GlobalFileControl->ScanNgFiles();
}
void TStartWindowLinks::ScanLineFiles() {
  if (GlobalFileControl) GlobalFileControl->ScanLineFiles();
}
void TStartWindowLinks::RequestPlannerRescan() {
  if (GlobalRemindScanner) GlobalRemindScanner->RequestRescan();
}
// The engine takes the new sources before the main window is told to show its banner pages.
void TStartWindowLinks::ApplyNewSources() {
  if (GlobalCommEngine) GlobalCommEngine->ApplyNewSources();
  if (MainWindow) MainWindow->ShowBannerPages();
}
void TStartWindowLinks::ReleaseSkinAndHideApplication() {
  // Only the skin's data goes; the GlobalSkin object stays, and no window is hidden here.
  if (GlobalSkin) GlobalSkin->FreeSkinData();
}

void TStartWindowLinks::SetDataFolderWatching(bool watching) {
  if (!GlobalVDSocket) return;
  if (watching) {
    GlobalVDSocket->StartDirWatcher();
  } else {
    GlobalVDSocket->StopDirWatcher();
  }
}
void TStartWindowLinks::PausePlanner() {
  if (GlobalRemindScanner) GlobalRemindScanner->Pause();
}
void TStartWindowLinks::ResumePlanner() {
  if (GlobalRemindScanner) GlobalRemindScanner->Resume();
}
void TStartWindowLinks::ClockChanged() {
  // Both services are reset before the main window hears of the change; the posted message is
  // handled later, from the message loop.
  if (GlobalRemindScanner) GlobalRemindScanner->ResetDueCheckTime();
  if (GlobalVDSocket) GlobalVDSocket->ResetReleaseTimer();
  // The desktop tells the program once; the main window's grids follow the clock as well.
  if (MainWindowHandle) PostMessage(MainWindowHandle, WM_TIMECHANGE, 0, 0);
}

bool TStartWindowLinks::RemarksExist() { return GlobalRemarks != nullptr; }
bool TStartWindowLinks::AlarmsOn() { return GlobalRemarks && GlobalRemarks->AlarmEnabled(); }
void TStartWindowLinks::SwitchAlarms() {
  if (GlobalRemarks) GlobalRemarks->SetAlarmEnabled(!GlobalRemarks->AlarmEnabled());
}
int TStartWindowLinks::StartState() { return startState_; }
void TStartWindowLinks::Terminate() { TerminateApplication(); }

void TStartWindowLinks::BringMainWindowUp() { applicationWindows_.Restore(); }

void TStartWindowLinks::StoreGenreWindowState(LPARAM state) {
  // Saving before the settings were loaded would replace the user's stored file with values that
  // never came from it.
  if (!GlobalSettings || !GlobalSettingsLoaded) return;
  // Any state other than gwrOpen is stored as false.
  GlobalSettings->ArtSelOption75 = state == gwrOpen;
  GlobalSettings->SaveToFile();
}
bool TStartWindowLinks::GenreWindowExists() { return GenreSelectWindow != nullptr; }
bool TStartWindowLinks::GenreWindowVisible() { return GenreSelectWindow && GenreSelectWindow->isVisible(); }
// The state pictures are drawn here until the shared image lists carry them.
void TStartWindowLinks::OpenGenreWindow() {
  // The window borrows the settings and genres from their cells. It has no link to the main window
  // or the next views until PrepareGenreWindow has run.
  GenreSelectWindow = std::make_unique<TfrmTVartSel>(
      TGenreWindowServices{GlobalSettings.get(), GlobalGenres.get(), handle_, DrawnGenreImages});
}
// Every preparation ties the window to the main window, which may be new since the last one.
void TStartWindowLinks::PrepareGenreWindow(bool show) {
  // The genre window must exist here, as the pointer is used unchecked. The main window's
  // callbacks and the genre lookup keep this raw pointer or its filter, so they must be cleared
  // before the window is freed.
  TfrmTVartSel* window = GenreSelectWindow.get();
  if (MainWindow) {
    // Without a data set or an active colour set the window keeps the colours it has.
    if (const TColorSet* colors = BrowserDataSet ? BrowserDataSet->ActiveColorSet() : nullptr)
      window->ApplyColorSet(colors->GroundAll, colors->Txt);
    MainWindow->LinkGenreWindow({&window->Filter(), [window](int shown, int matching) { window->SetCounts(shown, matching); },
                                 [window](TColor background, TColor text) { window->ApplyColorSet(background, text); }});
  }
  SetNextViewsGenreLookup(&window->Filter());
  // Announced after both links are set, so that the main window and the next views already work
  // with this filter.
  window->Filter().Changed();
  window->Prepare(show);
  // The stored position is loaded only for a window that is on screen after Prepare.
  if (window->isVisible()) window->LoadWindowPos();
}
void TStartWindowLinks::CloseGenreWindow() {
  // Both links are cut before the reset; otherwise the main window and the next views would be
  // left with pointers into a freed window.
  if (MainWindow) MainWindow->LinkGenreWindow({});
  SetNextViewsGenreLookup(nullptr);
  GenreSelectWindow.reset();
}
void TStartWindowLinks::HideGenreWindow() { GenreSelectWindow->hide(); }
void TStartWindowLinks::SetGenreButtonDown(bool down) {
  if (MainWindow) MainWindow->btnGenreListOnOff->SetDown(down);
}
void TStartWindowLinks::UpdateDownloadSign() {
  if (Downloads) Downloads->UpdateDownloadSign();
}
void TStartWindowLinks::RemindBarToFront() {
  if (RemindBarWindow) RemindBarWindow->BringToFront();
}
void TStartWindowLinks::MinimiseApplication() {
  // Only the main window is minimised here; applicationWindows_ watches it and takes the other
  // windows along.
  if (MainWindow) MainWindow->SetWindowState(TWindowState::wsMinimized);
}
void TStartWindowLinks::NormaliseTopMostWindows() {}
void TStartWindowLinks::WaitWindow(LPARAM argument) {
  // Made on first use and shared with NewVersionNotice, whichever comes first.
  if (!smallWindows_) smallWindows_ = std::make_unique<TSmallStartWindows>(&startWindow_, handle_);
  smallWindows_->WaitWindow(argument, SmallWindowServices());
}
// The run that found the newer version may be over and freed when the notice comes up.
void TStartWindowLinks::NewVersionNotice(LPARAM argument) {
  // The text is copied while the run's window exists. An empty text does not overwrite an earlier
  // one: if one run announced a version and the next announces none, the notice still names the
  // first.
  if (Downloads && Downloads->DownloadWindow && !Downloads->DownloadWindow->NewVersionText().empty())
    pendingVersionText_ = Downloads->DownloadWindow->NewVersionText();
  if (!smallWindows_) smallWindows_ = std::make_unique<TSmallStartWindows>(&startWindow_, handle_);
  smallWindows_->NewVersionNotice(argument, pendingVersionText_, SmallWindowServices());
}

void TStartWindowLinks::PostponeRecorderTasks(int milliseconds) {
  if (GlobalRecorders) GlobalRecorders->PostponeTasks(milliseconds);
}
void TStartWindowLinks::HandOutChannelSetup() {
  // The channels are handed out only when the setup, the cache and the recorders all exist;
  // otherwise the call has no effect.
  if (GlobalChannelSetup && GlobalVDSocket && GlobalRecorders) HandOutChannels();
}
void TStartWindowLinks::RescanDataFolders() {
  if (GlobalFileControl) GlobalFileControl->Rescan();
}
void TStartWindowLinks::ReloadSkin(bool applyColorSet) {
  // The file name comes from the settings, so without them the present skin stays.
  if (GlobalSettings) LoadSkinWithFallback(GlobalSettings->SkinFileName, applyColorSet);
}
const TLanguage* TStartWindowLinks::Language() { return GlobalLanguage.get(); }
TModifier* TStartWindowLinks::Edition() { return GlobalModifier.get(); }
void TStartWindowLinks::SetRecorderStatusPrefix(const std::string& prefix) {
  if (GlobalRecorders) GlobalRecorders->SetStatusPrefix(prefix);
}

}  // namespace qv
