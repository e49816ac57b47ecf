#pragma once
// The subcommand that writes the first inputs of the fuzz programs.
#include "tools/qvdata/command.h"

namespace qv::qvdata {

// FOLDER/<reader>/<seed> for every fuzz program's reader: a sound file of each kind the
// program reads, with the program's selector byte in front where it takes one. The built skin,
// its settings text and the set-up program's skin.zip are given as files.
int MakeFuzzSeeds(const TArguments& arguments);

}  // namespace qv::qvdata
