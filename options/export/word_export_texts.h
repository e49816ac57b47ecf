#pragma once
// The texts the word-processor export types, apart from the automation that types them.
#include <cstdint>
#include <string>

#include "platform/core/clock.h"

namespace qv {

class TTVDat;

// The major number of a version text "16.0": the part before the first point, the whole text
// when there is no point or it comes first; 9 when that is not a number.
int WordMajorVersion(const std::string& Version);
// The list's time cell: "h:nn", with end times " - " and the stop in StopPattern (a tab when the
// broadcast has no stop), then a tab.
std::string ListTimeCell(const TTVDat& Dat, bool WithEndTime, const std::string& StopPattern);
// The channel name and a tab, then with numbers the user's number right-aligned in three places
// and a tab.
std::string ListChannelCell(const std::string& ChannelName, bool WithNumber, const std::string& Number);
// "(" code ")" right-aligned in 18 places and a tab.
std::string ListCodeCell(const std::string& SvCode);
// The short description on one line: each line break becomes ",  ".
std::string ListShortText(const std::string& ShortDescription);

}  // namespace qv
