#include "shell/startwin/options_link.h"

#include "options/dialog/options_window.h"
#include "shell/sequence/start_sequence.h"
#include "shell/sequence/window_cells.h"
#include "shell/services/global_services.h"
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

}  // namespace

TOptionsServices ProgramOptionsServices() {
  TOptionsServices services;
  services.Settings = GlobalSettings.get();
  services.Edition = GlobalModifier.get();
  services.Inventory = GlobalFileControl.get();
  services.Brandpack = GlobalBrandpack.get();
  services.ConnManager = GlobalSpreadKompo ? &GlobalSpreadKompo->ConnManager : nullptr;
  services.StartWindow = StartWindowHandle;
  services.DataMove.Readers = ProgramDataReaders();
  services.DataMove.Inventory = GlobalFileControl.get();
  services.DataMove.Paths = &GlobalPaths;
  return services;
}

void ConnectOptions(TfrmMain& Main) {
  HandleMainCommand(Main, TfrmMain::cmdOptions, [&Main] {
    std::uint8_t flags = 0;
    if (!RunOptionsWindow(&Main, 0, false, ProgramOptionsServices(), &flags)) return;
    if (GlobalSettings && GlobalDownloader) TakeProxySettings(*GlobalSettings, *GlobalDownloader);
    if (flags & ocRelayout) Main.LayoutWindow();
  });
}

}  // namespace qv
