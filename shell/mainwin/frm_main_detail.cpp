// The main window's way to the detail window and the broadcast windows' services.
#include "shell/mainwin/frm_main.h"

#include "foundation/settings/user.h"
#include "grid/browser/tv_browser.h"
#include "shell/detail/detail_window.h"
#include "shell/speech/speech.h"

namespace qv {

// The commands that leave for other windows come from the program's.
TViewServices TfrmMain::ViewServices() const {
  const TMainServices& Main = services_;
  TViewServices s = ViewServicesFromGlobals();
  s.Settings = Main.Settings;
  s.Channels = Main.Channels;
  s.Cache = Main.Cache;
  s.Remarks = Main.Remarks;
  s.Recorders = Main.Recorders;
  s.DataSet = Main.DataSet;
  s.Language = Main.Language;
  s.Skin = Main.Skin;
  s.Edition = Main.Edition;
  s.Brandpack = Main.Brandpack;
  s.Speech = Main.Speech;
  s.StartWindow = Main.StartWindow;
  s.Features = ViewFeaturesOf(Main.Edition);
  s.Broadcast = Main.Broadcast;
  return s;
}

void TfrmMain::OpenDetail(TTVDat* Dat) {
  if (!Dat) return;
  Browser->StopSoftScroll();
  MadeDetailWindow(ViewServices()).ShowDat(Dat, mainTVD_.get(), {.Grid = Browser});
}

void TfrmMain::GridDblClick(TTVBrowser& Grid) {
  if (!services_.Settings || !services_.Settings->DetailOnClick) return;
  if (services_.Speech) services_.Speech->Stop();
  OpenDetail(Grid.GetActiveDat());
}

}  // namespace qv
