#pragma once
// What the running instance does with the command of a second start (WM_QV_INSTANCECOMMAND,
// which reaches the start window over the session bus): a normal start brings the main window
// up, "-remove" and "-stop" end the program.
#include "platform/core/messages.h"

namespace qv {

class TInstanceCommandHost {
public:
  virtual ~TInstanceCommandHost() = default;
  virtual bool MainWindowExists() = 0;
  // Restores the application, brings it to the front and a minimised main window to normal.
  virtual void BringMainWindowUp() = 0;
  // Asks the application to terminate.
  virtual void Terminate() = 0;
};

void HandleInstanceCommand(WPARAM command, HWND startWindow, TInstanceCommandHost& host);

}  // namespace qv
