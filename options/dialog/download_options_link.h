#pragma once
// The download window's set-up button: the options window on its connection page with the
// other pages grey, owned by the download window.
#include <functional>

#include "options/dialog/frm_options.h"

namespace qv {

class TfrmDownload;

// Services is asked each time the button is clicked; after OK its TakeDownloadSettings hands the
// new pause and proxy values to the running download queue, as the main window's options do.
void ConnectDownloadOptions(TfrmDownload& Window, std::function<TOptionsServices()> Services);

}  // namespace qv
