#pragma once
// Breaking a listing's descriptions into lines of the printable width.
#include <string>

namespace qv {

class TPrinterSpooler;

// Takes the next line of at most Width pixels at Size points off S: broken at the last blank
// that fits, or at the first CR, or inside a word longer than the line; one blank after the
// line is dropped with it.
std::string WrapLine(TPrinterSpooler& Spooler, int Width, std::string& S, int Size);

}  // namespace qv
