#pragma once
// The program's folders (GlobalPaths): computed from the special folders, the edition name and
// the machine's "PublicDataRoot" setting, and at start-up also checked and created. The log
// file (startlog.txt in the public data root) follows the folders.
#include <string>

namespace qv {

// Fills GlobalPaths. With Create the data root is checked and every folder created. False,
// after a message box, when a special folder is missing, a data root on the network is not
// reachable or a folder cannot be created; logging is then off, except after a folder failure.
bool PrepareDataFolders(bool Create);
// True when the folder exists or could be made (with its missing parents, after a warning);
// a link that points nowhere gives way to the folder.
bool EnsureFolder(const std::string& Path);

}  // namespace qv
