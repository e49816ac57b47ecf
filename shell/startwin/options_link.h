#pragma once
// The program's ways to the options window: the main window's options command and the
// download window's set-up button, both on the program's services.
#include "options/dialog/frm_options.h"

namespace qv {

class TfrmMain;

// The options window's services from the global service cells.
TOptionsServices ProgramOptionsServices();
// The download queue's pause and proxy values from the settings.
void TakeDownloadSettings();
// Takes the options commands of Main's OnCommand (the first, the grid's and the channels'
// page); other commands go on as before. After OK the main window takes the new settings.
void ConnectOptions(TfrmMain& Main);

}  // namespace qv
