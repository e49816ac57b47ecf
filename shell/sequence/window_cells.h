#pragma once
// The cells of the windows the start window opens and the shutdown frees; empty while the
// window does not exist.
#include <memory>

#include "options/channelinfo/frm_channel_info.h"
#include "recording/markslist/frm_remark_list.h"
#include "shell/mainwin/frm_main.h"
#include "shell/smallwin/frm_debug.h"

namespace qv {

inline std::unique_ptr<TfrmMain> MainWindow;
// The channel information window, from its first use until the main window closes.
inline std::unique_ptr<TfrmChannelInfo> ChannelInfoWindow;
// The marks list window, from its first use until the main window closes.
inline std::unique_ptr<TfrmRemarkList> RemarkListWindow;
// Only in a "-debug" start.
inline std::unique_ptr<TfrmDebug> DebugWindow;

}  // namespace qv
