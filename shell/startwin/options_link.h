#pragma once
// The program's ways to the options window: the main window's options command and the
// download window's set-up button, both on the program's services. After the main window's
// options the download queue takes the proxy values and the main window lays itself out again
// when asked to.
#include "options/dialog/frm_options.h"

namespace qv {

class TfrmMain;

// The options window's services from the global service cells.
TOptionsServices ProgramOptionsServices();
// Takes the options command of Main's OnCommand; other commands go on as before.
void ConnectOptions(TfrmMain& Main);

}  // namespace qv
