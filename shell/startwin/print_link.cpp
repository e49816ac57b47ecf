/*
 * Binds the print command to a handler that keeps a reference to Main, which must outlive it.
 */
#include "shell/startwin/print_link.h"

#include "shell/detail/print_dialog.h"
#include "shell/mainwin/frm_main.h"
#include "shell/startwin/main_command_link.h"

namespace qv {

void ConnectPrint(TfrmMain& Main) {
  HandleMainCommand(Main, TfrmMain::cmdPrint, [&Main] { ShowPrintDialog(&Main, &Main.MainTVD()); });
}

}  // namespace qv
