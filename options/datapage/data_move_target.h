#pragma once
// Whether a folder may become the data root: the checks the data-folder move makes before it
// touches anything. Folders compare by their canonical form, so another spelling of a folder
// (a trailing "/", "..", a symbolic link) is the same folder.
#include <string>

namespace qv {

enum class TTargetVerdict {
  tvAllowed,
  tvNotAbsolute,    // a relative name would land wherever the program happens to run
  tvSystemFolder,   // the file system's root or one of its system folders
  tvSameFolder,     // the old data root, spelled otherwise: nothing to move
  tvInsideOldRoot   // a folder inside the old root: the copy would copy into itself, then delete it
};

TTargetVerdict CheckDataRootTarget(const std::string& NewRoot, const std::string& OldRoot);

}  // namespace qv
