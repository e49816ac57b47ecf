#pragma once
// The program's view of the special folders. The per-user application-data folder is
// GetAppDataFolder of platform/core/paths.h.
#include "platform/core/paths.h"
#include "platform/core/registry.h"

#include <string>
#include <string_view>

namespace qv {

// The folder shared by all users: the root of the public data folders (TVData, TVLines, ...).
// Empty when it cannot be determined, which the data-folder set-up reports as fatal.
std::string GetSharedDataFolder();

// The program-files folder: the string value "ProgramFilesDir" of HKEY_LOCAL_MACHINE
// "SOFTWARE\Microsoft\Windows\CurrentVersion", doubled separators reduced; empty when missing.
std::string GetProgramFilesFolder();

// The string value ValueName of Key below RootKey, read without creating the key; empty when the
// key or the value is missing or the value is not a string.
std::string ReadRegistryString(HKEY RootKey, std::string_view Key, std::string_view ValueName);

// The path with every run of "/" reduced to one.
std::string ReduceDoubledSeparators(std::string_view Path);

}  // namespace qv
