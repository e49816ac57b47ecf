#include "shell/sequence/shutdown_sequence.h"

#include "foundation/support/error_codes.h"
#include "foundation/support/log.h"
#include "platform/core/diagnostics.h"
#include "recording/markdialogs/mark_services.h"
#include "shell/detail/detail_window.h"
#include "shell/nextview/next_view_list.h"
#include "shell/sequence/window_cells.h"
#include "shell/services/global_services.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

void Log(const std::string& Text) { WriteLog(LogPlain, Text); }

void StopWorkers() {
  if (GlobalSpeech) GlobalSpeech->OnFindChannel = nullptr;
  if (GlobalDownloader) GlobalDownloader->AbortAll();
  if (GlobalRemindScanner) {
    Log("prepare shutdown scanner");
    GlobalRemindScanner->PrepareShutdown();
    if (GlobalRemarks) GlobalRemarks->OnChanged = nullptr;
  }
  if (GlobalRecorders) {
    Log("prepare shutdown recorders");
    GlobalRecorders->PrepareShutdown();
    if (GlobalVDSocket) GlobalVDSocket->UnregisterClient(&GlobalRecorders->BroadcastData);
  }
  if (RemindBarWindow) RemindBarWindow->CloseBar();
  if (GlobalGenres) GlobalGenres->OnDefaults = nullptr;
  if (MainWindow) MainWindow->DetachServices();
  FreeAllNextViews();
}

void SaveUserData() {
  if (GlobalSettings && GlobalGenres) GlobalSettings->GenreSelectionText = GlobalGenres->GetSelection();
  if (GlobalRemarks) {
    Log("store remarks");
    if (!GlobalRemarks->Save() && !GlobalRemarks->LastError.empty()) WriteLog(LogError, GlobalRemarks->LastError);
  }
  if (GlobalSettings) {
    Log("store settings");
    if (GlobalSettingsLoaded) GlobalSettings->SaveToFile();
  }
}

void Unregister(TCommonDB* Manager, HWND Window) {
  if (Manager) Manager->UnregisterWindow(Window);
}

void FreeVDSocket() {
  try {
    TVDSocket::Destroy(GlobalVDSocket);
  } catch (const EVDSocketError& error) {
    // A client left behind: the cache's destructor detaches it, so it can still go.
    WriteLog(LogError, error.what());
    GlobalVDSocket.reset();
  }
}

}  // namespace

void RunShutdownSequence(const TShutdownHost& Host) {
  StopWorkers();
  if (Host.DisableHeartbeat) Host.DisableHeartbeat();
  SaveUserData();
  Unregister(GlobalRemarks.get(), Host.StartWindow);
  Unregister(GlobalChannelSetup.get(), Host.StartWindow);
  Unregister(GlobalVDSocket.get(), Host.StartWindow);
  Unregister(GlobalLanguage.get(), Host.StartWindow);

  Log("shutting down LM");
  GlobalLogoManager.reset();
  Log("shutting down forms");
  GlobalSpeech.reset();
  RemindBarWindow.reset();
  ChannelInfoWindow.reset();
  RemarkListWindow.reset();
  MainWindow.reset();
  if (Host.FreeDownloadWindow) Host.FreeDownloadWindow();
  FreeDetailWindow();
  DebugWindow.reset();
  BrowserDataSet.reset();
  GlobalCommEngine.reset();
  WindowServices() = {};
  MarkServices() = {};
  Log("shutdown DLoader");
  GlobalDownloader.reset();
  Log("shutdown remindscanner");
  GlobalRemindScanner.reset();
  Log("shutdown recorders");
  GlobalRecorders.reset();
  GlobalSettings.reset();
  GlobalSettingsLoaded = false;
  Log("shutdown remarks");
  GlobalRemarks.reset();
  SkinFileList.reset();
  GlobalSkin.reset();
  GlobalExtensions.reset();
  SetErrorTextHook(nullptr);
  GlobalLanguage.reset();
  GlobalCountries.reset();
  GlobalGenres.reset();
  if (LogWindowForm) {
    SetLogWindow(nullptr);
    LogWindowForm.reset();
  }
  Log("shutdown data socket");
  FreeVDSocket();
  GlobalChannelSetup.reset();
  GlobalFileControl.reset();
  if (Host.FreeHeartbeat) Host.FreeHeartbeat();
  GlobalBrandpack.reset();
  GlobalSpreadKompo.reset();
  GlobalSysInfo.reset();
  Log("Down all");
}

}  // namespace qv
