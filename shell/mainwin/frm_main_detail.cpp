// The main window's way to the detail window.
#include "shell/mainwin/frm_main.h"

#include "foundation/settings/user.h"
#include "grid/browser/tv_browser.h"
#include "shell/detail/detail_window.h"
#include "shell/speech/speech.h"

namespace qv {
namespace {

// The main window's services for the detail window it opens; the commands that leave for other
// windows come from the program's.
TViewServices ViewServicesOf(const TMainServices& Main) {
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

}  // namespace

void TfrmMain::OpenDetail(TTVDat* Dat) {
  if (!Dat) return;
  Browser->StopSoftScroll();
  MadeDetailWindow(ViewServicesOf(services_)).ShowDat(Dat, mainTVD_.get(), {.Grid = Browser});
}

void TfrmMain::GridDblClick() {
  if (!services_.Settings || !services_.Settings->DetailOnClick) return;
  if (services_.Speech) services_.Speech->Stop();
  OpenDetail(Browser->GetActiveDat());
}

}  // namespace qv
