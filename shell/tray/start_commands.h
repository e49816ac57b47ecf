#pragma once
// The small commands other windows post to the start window (WM_QV_STARTCOMMAND): the genre
// window, the download sign, the reminder bar to the front, the application's windows, the
// wait window and the new-version notice. Commands outside 1 to 6 do nothing.
#include "platform/core/messages.h"

namespace qv {

class TStartCommandHost {
public:
  virtual ~TStartCommandHost() = default;
  // The genre-window state goes into the settings, which are saved at once.
  virtual void StoreGenreWindowState(LPARAM state) = 0;
  virtual bool GenreWindowExists() = 0;
  virtual bool GenreWindowVisible() = 0;
  // Makes the genre window and ties it to the main window's grid and the second views.
  virtual void OpenGenreWindow() = 0;
  // Prepares it (stay-in-front from the settings, colours); shown, its stored position back.
  virtual void PrepareGenreWindow(bool show) = 0;
  // Unties it from the grids and frees it.
  virtual void CloseGenreWindow() = 0;
  virtual void HideGenreWindow() = 0;
  // The main window's genre button, when a main window exists.
  virtual void SetGenreButtonDown(bool down) = 0;

  virtual void UpdateDownloadSign() = 0;
  virtual void RemindBarToFront() = 0;
  virtual void MinimiseApplication() = 0;
  virtual void NormaliseTopMostWindows() = 0;
  // Commands 5 and 6 with their argument (TSmallStartWindows).
  virtual void WaitWindow(LPARAM argument) = 0;
  virtual void NewVersionNotice(LPARAM argument) = 0;
};

void HandleStartCommand(WPARAM command, LPARAM argument, TStartCommandHost& host);

}  // namespace qv
