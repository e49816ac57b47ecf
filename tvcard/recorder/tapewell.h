#pragma once
// The console recorder Tapewell: adds one recording to the TV-card software's scheduler or
// deletes the matching ones, translating the guide's KANUM through channels.dat and names.dat
// in its own folder, and reports the outcome as its exit code (tapewell_exit_codes.h).
#include <string>
#include <vector>

namespace qv {

// The whole run on the program's arguments, the program path first; returns the exit code.
int RunTapewell(const std::vector<std::string>& arguments);

}  // namespace qv
