#pragma once
// A file's modification time as a local TDateTime, the way the program's caches date the files
// they keep (banners carry their section's start, logos their channel's logo date).
#include <string>

#include "platform/core/clock.h"

namespace qv {

// 0 when the path names no file.
TDateTime FileDateTime(const std::string& path);
// False when the file is missing or its time cannot be set.
bool SetFileDateTime(const std::string& path, TDateTime local);

}  // namespace qv
