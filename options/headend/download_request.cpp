/*
 * Hands a download request on to the next download window and takes a closing window out of the
 * requests that name it.
 */
#include "options/headend/download_request.h"

#include "platform/core/program_messages.h"

namespace qv {
namespace {

// Clears the callback together with the handle, since the callback may hold the window's address.
void Forget(TDownloadSettings& Settings, HWND Requester) {
  if (Settings.RequesterWindow != Requester) return;
  Settings.RequesterWindow = 0;
  Settings.OnState = nullptr;
}

}  // namespace

void RequestDownload(const TDownloadSettings& Request, HWND StartWindow) {
  if (!DownloadSettings) RequestedDownload = Request;
  if (StartWindow) PostMessage(StartWindow, WM_QV_STARTDOWNLOAD, 1, 1);
}

void ReleaseRequester(HWND Requester) {
  if (!Requester) return;
  if (DownloadSettings) Forget(*DownloadSettings, Requester);
  if (RequestedDownload) Forget(*RequestedDownload, Requester);
}

}  // namespace qv
