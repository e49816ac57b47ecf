#pragma once
// Programme listings made up from a seed, written in the program's own file formats: one
// channel file in "TVConfig" and day files ("vd*.dat") or, for every fourth channel,
// seven-day files ("ng*.dat") in "TVData", all below one folder. German titles, descriptions,
// genres, ratings and a day's schedule from early morning to after midnight with news at 20:00
// and the main film at 20:15. Local times are those of the installed time zone; the UTC times
// come from it too. The same options give the same files.
#include <cstdint>
#include <string>
#include <vector>

namespace qv::listings {

struct TListingsOptions {
  int Channels = 30;     // channel ids 1..Channels, at most 999 (9999 with Unusual)
  int Days = 7;
  int FirstDay = 46370;  // day number of the first day
  std::uint32_t Seed = 1;
  // Unusual but well-formed listings on top of the usual ones, on the first day: on channel 1 a
  // title of 2000 characters with a description of 220 KB, on channel 2 a broadcast of three
  // days, on channel 3 one that stops on 31.12.9999, on channel 5 three broadcasts of no
  // length, on channel 6 two broadcasts inside another; every channel from 51 on shows one
  // broadcast a day, and channels from 1000 on come in seven-day files.
  bool Unusual = false;
  // When set, every channel's logo address is this address plus its LogoFileName, dated the
  // first day, and the logos are written into "TVLogos".
  std::string LogoBaseUrl{};
};

// "logo<id>.png".
std::string LogoFileName(int channel);
// A channel's name and KANUM in the listings: the first channels are well-known ones, carrying
// the KANUM of the guide's own channel table that a TV card's set-up pairs them with; the rest,
// "Kanal <id>", have KANUMs that table does not know.
std::string DemoChannelName(int channel);
std::int32_t DemoChannelKanum(int channel);

struct TListingsResult {
  std::string ChannelFile;               // full path
  std::vector<std::string> DayFiles;     // full paths, vd and ng
  int Broadcasts = 0;
};

// Creates the two folders when missing; std::runtime_error for options out of range or a
// file that cannot be written.
constexpr int LongTitleLength = 2000;
constexpr std::size_t LongDescriptionBytes = 220 * 1024;
constexpr double FarFutureStop = 2958465;  // 31.12.9999 as a date value
TListingsResult WriteListings(const std::string& folder, const TListingsOptions& options);

}  // namespace qv::listings
