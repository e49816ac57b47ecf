#pragma once
// The reload of the channel data a download run asked for, on the program's services: the main
// window holds still while the brand pack, the channel files and the groups are read again, then
// takes the new channels.
namespace qv {

void ReloadProgramChannelData();

}  // namespace qv
