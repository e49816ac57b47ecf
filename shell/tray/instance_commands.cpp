/*
 * Turns a second start's command into calls on the host. Without a main window a normal start only
 * posts a request to the start window, which is handled after this function has returned; unknown
 * commands are ignored.
 */
#include "shell/tray/instance_commands.h"

#include "foundation/support/log.h"
#include "platform/core/diagnostics.h"
#include "platform/core/program_messages.h"

namespace qv {

void HandleInstanceCommand(WPARAM command, HWND startWindow, TInstanceCommandHost& host) {
  switch (command) {
    case icNormalStart:
      if (host.MainWindowExists())
        host.BringMainWindowUp();
      else
        PostMessage(startWindow, WM_QV_SHOWMAINWINDOW, mwrSecondInstance, 0);
      break;
    case icRemove:
      // The second start runs the removal once this one has ended.
      WriteLog(LogPlain, "messg: Inst: Remove");
      host.Terminate();
      break;
    case icStop:
      WriteLog(LogPlain, "messg: Inst: Stop");
      host.Terminate();
      break;
    default:
      break;
  }
}

}  // namespace qv
