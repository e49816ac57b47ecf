/*
 * Builds the service bundle of the options window from the program's globals and connects the main
 * window's option commands to it. Each command collects the bundle anew through
 * ProgramOptionsServices, so it carries the pointers of that moment. An accepted window makes the
 * main window take the new settings, while TakeDownloadSettings passes the stored connection
 * settings to the downloader. The data reader and speech hooks look at the globals when called and
 * do nothing, or return an empty value, if the object is missing.
 */
#include "shell/startwin/options_link.h"

#include <QSystemTrayIcon>

#include "foundation/support/log.h"
#include "options/appearance/fra_brws.h"
#include "options/chanpage/fra_chan.h"
#include "options/dialog/options_window.h"
#include "options/headend/frm_headend_sel.h"
#include "options/headend/headend_step.h"
#include "platform/core/diagnostics.h"
#include "platform/tray/notification_area.h"
#include "shell/sequence/start_sequence.h"
#include "shell/sequence/window_cells.h"
#include "shell/services/global_services.h"
#include "shell/startwin/cast_info_link.h"
#include "shell/startwin/main_command_link.h"

namespace qv {
namespace {

TDataReaders ProgramDataReaders() {
  TDataReaders readers;
  readers.StopDirWatcher = [] {
    if (GlobalVDSocket) GlobalVDSocket->StopDirWatcher();
  };
  readers.StartDirWatcher = [] {
    if (GlobalVDSocket) GlobalVDSocket->StartDirWatcher();
  };
  readers.SetDataFolder = [](const std::string& Folder) {
    if (GlobalVDSocket) GlobalVDSocket->SetDataFolder(Folder);
  };
  readers.ReleaseUnused = [] {
    if (GlobalVDSocket) GlobalVDSocket->ReleaseUnused();
  };
  readers.PausePlanner = [] {
    if (GlobalRemindScanner) GlobalRemindScanner->Pause();
  };
  readers.ResumePlanner = [] {
    if (GlobalRemindScanner) GlobalRemindScanner->Resume();
  };
  return readers;
}

// A voice that cannot be made leaves the program silent, as at the start.
template <typename TAction>
void TrySpeech(TAction Action) {
  // Without a speech object the action is skipped; an ESpeechError is logged and goes no further,
  // while other exceptions pass through.
  if (!GlobalSpeech) return;
  try {
    Action(*GlobalSpeech);
  } catch (const ESpeechError& error) {
    WriteLog(LogError, std::string("speech engine: ") + error.what());
  }
}

TSpeechOutput ProgramSpeechOutput() {
  TSpeechOutput speech;
  speech.IsReady = [] { return GlobalSpeech && GlobalSpeech->IsReady(); };
  speech.CreateVoice = [] { TrySpeech([](TSpeech& voice) { voice.CreateVoice(); }); };
  speech.Speakers = [] { return GlobalSpeech ? GlobalSpeech->Speakers() : std::vector<std::string>(); };
  speech.FreeVoice = [] { TrySpeech([](TSpeech& voice) { voice.FreeVoice(); }); };
  // name is filled in the last step, so it stays empty when there is no speech object or an
  // earlier step throws.
  speech.SetSpeaker = [](int Index, int Level) {
    std::string name;
    TrySpeech([&](TSpeech& voice) {
      voice.SetSpeaker(Index);
      voice.Level = Level;
      name = voice.SpeakerName();
    });
    return name;
  };
  return speech;
}

}  // namespace

TOptionsServices ProgramOptionsServices() {
  TOptionsServices services;
  services.Settings = GlobalSettings.get();
  services.Edition = GlobalModifier.get();
  services.Inventory = GlobalFileControl.get();
  services.Brandpack = GlobalBrandpack.get();
  // Points into GlobalSpreadKompo, so it is good as long as that object lives.
  services.ConnManager = GlobalSpreadKompo ? &GlobalSpreadKompo->ConnManager : nullptr;
  services.StartWindow = StartWindowHandle;
  services.Speech = ProgramSpeechOutput();
  services.Countries = GlobalCountries.get();
  services.Languages = GlobalLanguage.get();
  services.Genres = GlobalGenres.get();
  services.SkinFiles = SkinFileList.get();
  services.DataSet = BrowserDataSet.get();
  services.CastInfo = ProgramCastInfoServices();
  services.Recorders = GlobalRecorders.get();
  services.ChannelSetup = GlobalChannelSetup.get();
  services.LogoManager = GlobalLogoManager.get();
  if (const QSystemTrayIcon* tray = TrayIconOf(StartWindowHandle, 0)) services.TrayPicture = tray->icon();
  // Captures nothing and fetches the globals when it runs, so a bundle kept for a while does not
  // pass on old pointers from here.
  services.SelectHeadEnd = [] {
    THeadEndServices headEnd{GlobalSettings.get(), GlobalChannelSetup.get(), GlobalFileControl.get(), {},
                             StartWindowHandle};
    SetRecorderPositions(headEnd, GlobalRecorders.get());
    SelectHeadEnd(headEnd, nullptr);
  };
  services.DataMove.Readers = ProgramDataReaders();
  services.DataMove.Inventory = GlobalFileControl.get();
  services.DataMove.Paths = &GlobalPaths;
  services.TakeDownloadSettings = TakeDownloadSettings;
  return services;
}

void TakeDownloadSettings() {
  // Needs both objects; if one is missing, the downloader stays as it is.
  if (!GlobalSettings || !GlobalDownloader) return;
  GlobalDownloader->SetPaused(GlobalSettings->DialUpConnection);
  TakeProxySettings(*GlobalSettings, *GlobalDownloader);
}

// A cancelled window changes nothing.
void ConnectOptions(TfrmMain& Main) {
  const std::pair<std::uint8_t, std::uint8_t> pages[] = {
      {TfrmMain::cmdOptions, 0}, {TfrmMain::cmdGridOptions, TfraBrws::PageId}, {TfrmMain::cmdChannelOptions, TfraChan::PageId}};
  for (const auto& [command, page] : pages) {
    // page is copied into the handler because the local array is gone when the command comes. Main
    // is held by reference, which works because the handler lives in Main.OnCommand.
    HandleMainCommand(Main, command, [&Main, page] {
      std::uint8_t flags = 0;
      // The window fills flags through its address; TakeNewSettings gets true just when ocRelayout
      // is among them.
      if (RunOptionsWindow(&Main, page, false, ProgramOptionsServices(), &flags))
        Main.TakeNewSettings((flags & ocRelayout) != 0);
    });
  }
}

}  // namespace qv
