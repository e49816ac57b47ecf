/*
 * Fills the TViewServices that the broadcast windows work with from the program's global cells.
 * The services are plain pointers read once, when ViewServicesFromGlobals runs; an empty cell
 * gives a null pointer. Most commands are small functions that read the globals again when they
 * are called, so they see a cell replaced in the meantime while the copied pointers do not. The
 * edition is turned into switches separately by ViewFeaturesOf.
 */
#include "shell/detail/view_services.h"

#include "download/editions/modifier.h"
#include "foundation/listings/channel.h"
#include "options/export/frm_word_export.h"
#include "platform/ipc/remote_window.h"
#include "shell/detail/print_dialog.h"
#include "shell/search/search_window.h"
#include "shell/services/global_services.h"
#include "shell/start/start_unit.h"
#include "shell/weblink/frm_report_web_link.h"
#include "shell/webactions/tv_tip_mail.h"

namespace qv {
namespace {

// The values go in by position, so their order must match the fields of TWordExportServices.
// Without an edition the product title is empty.
TWordExportServices WordExportServices() {
  return {GlobalSettings.get(), GlobalChannelSetup.get(), GlobalVDSocket.get(),
          GlobalModifier ? GlobalModifier->ProductTitle : std::string(), {}};
}

// One body for a single broadcast and for a data base; the type of Source picks the Execute
// overload.
template <typename TSource>
void ExportToWord(TSource& Source) {
  TfrmWordExport dialog(WordExportServices());
  dialog.Execute(Source);
}

TTvTipSources TvTipSources() {
  TTvTipSources sources;
  if (GlobalModifier) {
    sources.PartnerName = GlobalModifier->ProviderName;
    sources.Caption = GlobalModifier->ProductTitle;
  }
  if (GlobalBrandpack) sources.ProductAddress = GlobalBrandpack->ProductUrl;
  sources.ChannelName = [](std::int32_t ChannelId) {
    // Runs for each name asked for; a missing channel set-up or an unknown id gives an empty name.
    const TChannel* channel = GlobalChannelSetup ? GlobalChannelSetup->FindChannel(ChannelId, 0) : nullptr;
    return channel ? channel->NameShort : std::string();
  };
  return sources;
}

}  // namespace

TViewFeatures ViewFeaturesOf(const TModifier* Edition) {
  TViewFeatures f;
  // Without an edition the defaults stand, which are those of the full standard edition.
  if (!Edition) return f;
  f.MediaCentre = Edition->EditionNumber == 2;
  // Edition number 2 switches off every command below, whatever its own feature flags say. In
  // other editions a flag of 0 removes just its command: FeaturePrint 0 hides printing and leaves
  // copying on.
  const bool standard = !f.MediaCentre;
  f.FavRem = standard;
  f.FindRepeat = standard && Edition->FeatureFindRepeat != 0;
  f.TitleSearch = standard;
  f.Print = standard && Edition->FeaturePrint != 0;
  f.Copy = standard;
  f.ReportLink = standard && Edition->FeatureReportLink != 0;
  f.RecordTimeDialog = standard;
  return f;
}

TViewServices ViewServicesFromGlobals() {
  TViewServices s;
  s.Settings = GlobalSettings.get();
  s.Channels = GlobalChannelSetup.get();
  s.Cache = GlobalVDSocket.get();
  s.Remarks = GlobalRemarks.get();
  s.Recorders = GlobalRecorders.get();
  s.DataSet = BrowserDataSet.get();
  s.Language = GlobalLanguage.get();
  s.Skin = GlobalSkin.get();
  s.Edition = GlobalModifier.get();
  s.Brandpack = GlobalBrandpack.get();
  s.Speech = GlobalSpeech.get();
  s.StartWindow = StartWindowHandle;
  s.Features = ViewFeaturesOf(GlobalModifier.get());
  s.Broadcast = [](const std::string& Name, WPARAM WParam, LPARAM LParam) {
    BroadcastNamedMessage(Name, WParam, LParam);
  };
  s.FindRepeats = [](TVD* Data, const std::string& Title) {
    ShowSearchWindowWithText({GlobalSettings.get(), GlobalFileControl.get(), MainWindowHandle, GlobalRegistryKey}, Data,
                             Title, true);
  };
  s.PrintCast = [](QWidget* Owner, TTVDat& Cast) { ShowPrintDialog(Owner, &Cast); };
  s.PrintList = [](QWidget* Owner, TVD& Data) { ShowPrintDialog(Owner, &Data); };
  s.ExportCast = [](QWidget*, TTVDat& Cast) { ExportToWord(Cast); };
  s.ExportList = [](QWidget*, TVD& Data) { ExportToWord(Data); };
  s.MailCast = [](const TTVDat& Cast) { MailTvTip(&Cast, TvTipSources()); };
  s.ReportLink = [](const TTVDat& Cast) {
    // Both are dereferenced here, so the command does nothing while either is missing.
    if (GlobalSettings && GlobalBrandpack) ReportWebLink(Cast, *GlobalSettings, GlobalBrandpack->LinkReportUrl);
  };
  return s;
}

}  // namespace qv
