#pragma once
// The main window's way to the channel information window: its commands (the double click on
// the header strip and the channel menus) show the header strip's channel or the channel
// list's current one in ChannelInfoWindow, created on first use.
namespace qv {

class TfrmMain;

// Takes the channel-information commands of Main's OnCommand; other commands go on as before.
void ConnectChannelInfo(TfrmMain& Main);
// Shows the channel in ChannelInfoWindow, created on first use from the program's services.
void ShowChannelInfo(int ChannelId);

}  // namespace qv
