/*
 * Reads folder paths from the registry and the platform layer and reduces runs of "/" in them; a
 * missing key or unreadable value becomes an empty string, which the reduction leaves empty.
 */
#include "foundation/files/special_folders.h"

namespace qv {

std::string ReduceDoubledSeparators(std::string_view Path) {
  std::string result;
  result.reserve(Path.size());
  // Comparing with the last character kept, not the last one read, shrinks a run of any length:
  // "a///b" gives "a/b".
  for (const char c : Path)
    if (c != '/' || result.empty() || result.back() != '/') result += c;
  return result;
}

std::string ReadRegistryString(HKEY RootKey, std::string_view Key, std::string_view ValueName) {
  TRegistry registry;
  registry.SetRootKey(RootKey);
  if (!registry.OpenKeyReadOnly(Key)) return {};
  try {
    return registry.ReadString(ValueName);
  } catch (const ERegistryException&) {
    return {};
  }
}

std::string GetProgramFilesFolder() {
  return ReduceDoubledSeparators(
      ReadRegistryString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir"));
}

std::string GetSharedDataFolder() { return ReduceDoubledSeparators(GetPublicDataFolder()); }

}  // namespace qv
