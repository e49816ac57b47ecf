#pragma once
// The on-screen broadcast info on the program's services: opened by "QuorvaneShowCastInfo",
// which outside programs send to the start window, and by the options page's test.
#include "options/overlay/frm_overlay_info.h"
#include "platform/core/messages.h"

namespace qv {

// The channel set-up, the day-file cache and the detail window of the global service cells.
TOverlayInfoServices ProgramCastInfoServices();
// The message's wParam is the KANUM id, its lParam the packed position; size and time from the
// settings.
void ShowProgramCastInfo(WPARAM WParam, LPARAM LParam);

}  // namespace qv
