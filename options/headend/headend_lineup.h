#pragma once
// A head-end's line-up written into the channel set-up: the user's channel numbers and the
// channels' positions from the line-up, and the channel groups rebuilt in line-up order, at
// most 81 channels each, named after the numbers of their first and last channels.
#include <cstdint>

namespace qv {

class TChSetup;
class THeadEnd;
class TUser;

// The set-up's windows hear WM_QV_CHANNELSETUP 0 before and 1 after; the groups are stored in
// the settings' group lines. Channels the set-up does not know are logged and left out, and a
// channel the line-up repeats counts once.
void ApplyLineup(const THeadEnd& HeadEnd, std::uint8_t Kind, TUser& Settings, TChSetup& ChannelSetup);

}  // namespace qv
