#pragma once
// The channel-id list file "kanum.txt" in the user folder and in the public data root: three
// comment lines, then one line per channel of the set-up, "KANUM id|first name|second name"
// (seven digits), in the code page, CR LF. Nothing in the program reads it back; it is for the
// user's other programs.
#include <string>

namespace qv {

class TChSetup;

inline constexpr char ChannelIdListName[] = "kanum.txt";
// The maker's page on the KANUM scheme, named in the file's third line.
inline constexpr char KanumSchemePage[] = "https://www.ostrel-systems.de/kanum/";

// The file's text for the channels, stamped with the time.
std::string ChannelIdListText(const TChSetup& ChannelSetup, double Now);
// Writes every copy that is missing, or both with Force; nothing without a set-up. False when a
// copy could not be written (the other is written all the same).
bool WriteChannelIdList(const TChSetup* ChannelSetup, bool Force);

}  // namespace qv
