#pragma once
// Deleting a file or folder so that the user can still restore it: the freedesktop home trash
// (<data home>/Trash, the data home being XDG_DATA_HOME or <user profile>/.local/share), which
// the desktop's file manager shows as its wastebasket.
#include <string>

namespace qv {

// Moves FileName into Trash/files and describes it in Trash/info/<name>.trashinfo (original
// path and deletion time), without asking and without a progress window. 0 on success, else
// the errno value of the step that failed; nothing is left half done. Any length of name works.
int RecycleFile(const std::string& FileName);

}  // namespace qv
