#pragma once
// The download request cells the head-end dialog shares with the start window. A download
// window points DownloadSettings at its request while it lives; a postal download the dialog
// asks for while no run is under way waits in RequestedDownload for the next download window,
// which takes it over. A run under way keeps its own request.
#include <optional>

#include "download/run/download_settings.h"

namespace qv {

inline TDownloadSettings* DownloadSettings = nullptr;
inline std::optional<TDownloadSettings> RequestedDownload;

// Leaves Request for the next download window unless a run is under way, then posts
// WM_QV_STARTDOWNLOAD (1, 1) to the start window: a background run.
void RequestDownload(const TDownloadSettings& Request, HWND StartWindow);
// Neither the request under way nor a waiting one names Requester any longer, so that a window
// that goes gets no state callback and no WM_QV_DOWNLOADCLOSING.
void ReleaseRequester(HWND Requester);

}  // namespace qv
