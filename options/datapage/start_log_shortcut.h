#pragma once
// The shortcut to the start log in the program group the installer made (the machine's
// "InstalledProgGrp_Root"), pointed at the start log of a new data root.
#include <string>

namespace qv {

// "startlog.txt.lnk" in the program group, a symbolic link to NewRoot's "startlog.txt". False
// when there is no program group, an old link cannot be removed or the new one not made.
bool RelinkStartLogShortcut(const std::string& NewRoot);

}  // namespace qv
