#pragma once
// The line rules of recorder scripts: comments, quoted stretches and the program at the front
// of a command line.
#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

// Where the quoted stretch that opens at Pos ends: the next quote of the same kind, or the
// text's end when none follows.
std::size_t QuotedStretchEnd(std::string_view Text, std::size_t Pos);

// A line that starts with "//" is empty; otherwise it is cut before the first "//" outside
// single or double quotes.
std::string StripScriptComment(std::string_view Line);

// Takes the program from the front of Line and leaves the trimmed parameters in it: the
// shortest leading part that ends at a blank outside quotes and, unquoted, names an existing
// program file; when none does, the first such part.
void SplitProgramAndParameters(std::string& Line, std::string& Program);

// Whether a script's program names an existing file, in its native name ("rec.exe" is "rec").
bool ProgramFileExists(const std::string& Program);

}  // namespace qv
