/*
 * Dispatches posted commands to the host. Only the genre window needs decisions here, made from
 * the host's answers about whether it exists and is visible.
 */
#include "shell/tray/start_commands.h"

#include "platform/core/program_messages.h"

namespace qv {
namespace {

void GenreWindowCommand(LPARAM argument, TStartCommandHost& host) {
  // Settled before storing, so the settings receive open or close, not the toggle. A window that
  // exists but is hidden is opened.
  if (argument == gwrToggle) argument = !host.GenreWindowExists() || !host.GenreWindowVisible() ? gwrOpen : gwrClose;
  host.StoreGenreWindowState(argument);
  switch (argument) {
    case gwrOpen:
      if (!host.GenreWindowExists()) host.OpenGenreWindow();
      host.PrepareGenreWindow(true);
      break;
    case gwrClose:
      if (host.GenreWindowExists()) host.CloseGenreWindow();
      break;
    case gwrHide:
      // Hiding a window that does not exist creates it and prepares it unshown.
      if (!host.GenreWindowExists()) {
        host.OpenGenreWindow();
        host.PrepareGenreWindow(false);
      } else {
        host.HideGenreWindow();
      }
      break;
    default:
      break;
  }
  // The button follows existence, not visibility, so it stays down for a hidden window.
  host.SetGenreButtonDown(host.GenreWindowExists());
}

}  // namespace

void HandleStartCommand(WPARAM command, LPARAM argument, TStartCommandHost& host) {
  switch (command) {
    case scGenreWindow:
      GenreWindowCommand(argument, host);
      break;
    case scDownloadSign:
      host.UpdateDownloadSign();
      break;
    case scRemindBarToFront:
      host.RemindBarToFront();
      break;
    case scApplicationWindows:
      if (argument == 0) host.MinimiseApplication();
      if (argument == 1) host.NormaliseTopMostWindows();
      break;
    case scWaitWindow:
      host.WaitWindow(argument);
      break;
    case scNewVersionNotice:
      host.NewVersionNotice(argument);
      break;
    default:
      break;
  }
}

}  // namespace qv
