#pragma once
// The removal a "-remove" start runs: the data folders are computed (not created), a language
// is loaded for the window when none is yet, and the removal window runs. A silent removal
// deletes without the window.
namespace qv {

void RunRemovalFromCommandLine(bool Silent, bool KeepUserFiles);

}  // namespace qv
