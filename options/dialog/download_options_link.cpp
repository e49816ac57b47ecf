/*
 * Hooks the download window's options request to the options window, opened restricted on the
 * connection page.
 */
#include "options/dialog/download_options_link.h"

#include "download/window/frm_download.h"
#include "options/connection/fra_conn.h"
#include "options/dialog/options_window.h"

namespace qv {

void ConnectDownloadOptions(TfrmDownload& Window, std::function<TOptionsServices()> Services) {
  Window.OnOptions = [services = std::move(Services)](TfrmDownload& Sender) {
    TOptionsServices options = services();
    // Copied out first, because the next line moves options away; it is called only after OK.
    const std::function<void()> takeDownloadSettings = options.TakeDownloadSettings;
    const bool accepted = RunOptionsWindow(&Sender, TfraConn::PageId, true, std::move(options));
    if (accepted && takeDownloadSettings) takeDownloadSettings();
    return accepted;
  };
}

}  // namespace qv
