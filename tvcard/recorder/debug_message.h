#pragma once
// The console recorder's diagnostics: shown only while the DWORD "RecorderWendrakeDebug" of
// the main program's key is non-zero. A console program has no one to click a message box
// away, so the text goes to standard error ("Recorder: " and the text) and never blocks.
#include <string>

namespace qv {

// Also creates the debug value as 0 when it is missing or not a DWORD.
void DebugMessage(const std::string& text);

}  // namespace qv
