#pragma once
// The program's view of the special folders. The per-user application-data folder is
// GetAppDataFolder of platform/core/paths.h.
#include "platform/core/paths.h"

#include <string>
#include <string_view>

namespace qv {

// The folder shared by all users: the root of the public data folders (TVData, TVLines, ...).
// Empty when it cannot be determined, which the data-folder set-up reports as fatal.
std::string GetSharedDataFolder();

// The path with every run of "/" reduced to one.
std::string ReduceDoubledSeparators(std::string_view Path);

}  // namespace qv
