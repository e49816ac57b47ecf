/*
 * Gathers the program's global services, the edition's switches and a few callbacks into one
 * struct for the main window. The service pointers are taken once and do not own anything, so the
 * global cells must be filled before the call and must outlive the use of the struct.
 */
#include "shell/mainwin/main_services.h"

#include "download/editions/modifier.h"
#include "platform/ipc/remote_window.h"
#include "shell/services/global_services.h"
#include "shell/start/start_unit.h"
#include "ui/window/frm_question.h"

namespace qv {

TMainFeatures MainFeaturesOf(const TModifier* Edition) {
  TMainFeatures f;
  // Without an edition the struct's defaults stand: full layout, every entry shown, no media
  // centre.
  if (!Edition) return f;
  // Set before the switches further down that are derived from it.
  f.MediaCentre = Edition->EditionNumber == 2;
  f.CompactLayout = Edition->FeatureMainFrame != 0;
  f.CalendarMenus = Edition->FeatureCalendar != 0;
  f.ClockMenus = Edition->ClockOption != 0;
  f.ShowOptions = Edition->FeatureOptions != 0;
  f.ShowSearch = Edition->FeatureSearch != 0;
  f.ShowPrintButton = Edition->FeaturePrint != 0;
  f.ShowBanners = Edition->FeatureBanners != 0;
  f.ShowNews = Edition->FeatureWebBanners != 0;
  // The media-centre edition brings its own reminders and genre choice.
  f.ShowRemarks = !f.MediaCentre;
  f.ShowGenres = !f.MediaCentre;
  f.ShowRecordTimeDialog = !f.MediaCentre;
  f.ShowCopy = !f.MediaCentre;
  f.ShowTitleSearch = !f.MediaCentre;
  f.ShowHelp = Edition->FeatureHelp != 0;
  return f;
}

TMainServices MainServicesFromGlobals() {
  TMainServices s;
  s.Settings = GlobalSettings.get();
  s.Channels = GlobalChannelSetup.get();
  s.Cache = GlobalVDSocket.get();
  s.Remarks = GlobalRemarks.get();
  s.Recorders = GlobalRecorders.get();
  s.Genres = GlobalGenres.get();
  s.DataSet = BrowserDataSet.get();
  s.Language = GlobalLanguage.get();
  s.Skin = GlobalSkin.get();
  s.Edition = GlobalModifier.get();
  s.Brandpack = GlobalBrandpack.get();
  s.Countries = GlobalCountries.get();
  s.Files = GlobalFileControl.get();
  s.Logos = GlobalLogoManager.get();
  s.Banners = GlobalCommEngine.get();
  s.Planner = GlobalRemindScanner.get();
  s.Speech = GlobalSpeech.get();
  s.ChannelLinks = GlobalExtensions.get();
  s.StartWindow = StartWindowHandle;
  s.DebugMode = DebugMode;
  // A copy of the switches as they are now; later changes to the edition do not reach it.
  s.Features = MainFeaturesOf(GlobalModifier.get());
  s.Broadcast = [](const std::string& Name, WPARAM WParam, LPARAM LParam) {
    BroadcastNamedMessage(Name, WParam, LParam);
  };
  // Looks at the global cell when asked, not at the pointer stored above. Without a recorder
  // manager the answer is true and closing goes ahead.
  s.ConfirmClose = [] { return !GlobalRecorders || GlobalRecorders->ConfirmCloseWithPendingTasks(); };
  s.Ask = [](const std::string& Title, const std::string& Text, std::uint8_t DlgType, TMsgDlgButtons Buttons) {
    // A new dialog for each question, destroyed once its result is returned.
    TfrmQuestion question;
    return question.Execute(Title, Text, DlgType, Buttons);
  };
  // The progress, download and debug hooks are still empty here. Calling an empty std::function
  // throws, so they need a test before use.
  return s;
}

}  // namespace qv
