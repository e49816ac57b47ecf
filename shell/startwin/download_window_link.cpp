/*
 * Wraps one TfrmDownload and its request for the download-run control. The constructor collects
 * the global services, makes the window and publishes settings_ as DownloadSettings. StartRun
 * completes the request and hands it over, and the queries read the window's Run() record, apart
 * from HeadEndRun, which looks at the request.
 */
#include "shell/startwin/download_window_link.h"

#include "download/window/frm_download.h"
#include "options/dialog/download_options_link.h"
#include "options/headend/download_request.h"
#include "foundation/support/sys_info.h"
#include "shell/sequence/start_sequence.h"
#include "shell/services/global_services.h"
#include "shell/startwin/options_link.h"

namespace qv {
namespace {

TDownloadServices ProgramServices(std::int32_t& failedRuns) {
  TDownloadServices services;
  services.User = GlobalSettings.get();
  services.ChannelSetup = GlobalChannelSetup.get();
  services.Inventory = GlobalFileControl.get();
  services.Brandpack = GlobalBrandpack.get();
  services.Edition = GlobalModifier.get();
  services.ConnManager = GlobalSpreadKompo ? &GlobalSpreadKompo->ConnManager : nullptr;
  services.Downloader = GlobalDownloader.get();
  services.GetText = LanguageText;
  services.StartWindow = StartWindowHandle;
  services.MainWindow = MainWindowHandle;
  // The window gets the address of the caller's counter, so the counter has to live longer than
  // the window.
  services.FailedRunCount = &failedRuns;
  services.AffinityMask = ProcessAffinityMask;
  services.ProgramVersion = GlobalVersionInfo.Text;
  services.OnBannerSources = [](const std::vector<std::string>& lines) {
    if (GlobalCommEngine) GlobalCommEngine->NewSources = lines;
  };
  return services;
}

}  // namespace

TDownloadWindowLink::TDownloadWindowLink(std::int32_t& failedRuns) {
  const TModifier* edition = GlobalModifier.get();
  window_ = std::make_unique<TfrmDownload>(ProgramServices(failedRuns), edition ? edition->WebAddress : std::string(),
                                           edition && edition->FeatureOptions != 0);
  // Passes the function itself, not its result, so the services can be collected at the time they
  // are needed.
  ConnectDownloadOptions(*window_, ProgramOptionsServices);
  // The head-end dialog's postal download, when it asked for one.
  if (RequestedDownload) {
    settings_ = std::move(*RequestedDownload);
    // Emptied after the move, so that the next link does not take the same request again;
    // requested_ remembers where settings_ came from.
    RequestedDownload.reset();
    requested_ = true;
  }
  DownloadSettings = &settings_;
}

// window_ is declared after settings_ and so is destroyed first; the request it got by address in
// StartRun still exists while the window goes.
TDownloadWindowLink::~TDownloadWindowLink() { DownloadSettings = nullptr; }

int TDownloadWindowLink::State() const { return window_->Run().State; }

void TDownloadWindowLink::StartRun(bool flag, bool background, std::int32_t headEndValue, bool retryAllowed) {
  settings_.Background = background;
  // A requester's postal code stays: it may differ from the stored one.
  if (!requested_) settings_.Mask.PostalCode = headEndValue;
  window_->Run().QuietOnFailure = retryAllowed;
  window_->StartDownloadRun(flag, &settings_);
}

void TDownloadWindowLink::StopRun() { window_->StopRun(); }
void TDownloadWindowLink::Hide() { window_->hide(); }
bool TDownloadWindowLink::HeadEndRun() const { return settings_.Mask.Kind != 0; }
bool TDownloadWindowLink::RunSucceeded() const { return window_->Run().IndexReceived; }
bool TDownloadWindowLink::DataComplete() const { return window_->Run().DataComplete; }
bool TDownloadWindowLink::StoreFailed() const { return window_->Run().StoreFailed; }

std::string TDownloadWindowLink::NewVersionText() const { return window_->Run().NewVersionText; }

std::set<int> TDownloadWindowLink::NewFileKinds() const {
  std::set<int> kinds;
  // Bit n of ReceivedKinds stands for kind n, so 0x05 gives {0, 2}; bits from 8 up are left out.
  for (int kind = 0; kind < 8; ++kind)
    if (window_->Run().ReceivedKinds & (1u << kind)) kinds.insert(kind);
  return kinds;
}

}  // namespace qv
