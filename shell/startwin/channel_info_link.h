#pragma once
// The main window's way to the channel information window: its command (the double-click on the
// channel picture; the channel pop-up menus once they exist) shows the channel of the header strip
// in ChannelInfoWindow, created on first use.
namespace qv {

class TfrmMain;

// Takes the channel-information command of Main's OnCommand; other commands go on as before.
void ConnectChannelInfo(TfrmMain& Main);
// Shows the channel in ChannelInfoWindow, created on first use from the program's services.
void ShowChannelInfo(int ChannelId);

}  // namespace qv
