/*
 * Finds the program group in the machine's settings and swaps the link in it for one that leads to
 * the start log below the given root. A step that fails ends the work with false.
 */
#include "options/datapage/start_log_shortcut.h"

#include <filesystem>

#include "foundation/files/global_paths.h"
#include "foundation/files/path_utils.h"
#include "foundation/support/log.h"
#include "platform/core/registry.h"

namespace qv {

bool RelinkStartLogShortcut(const std::string& NewRoot) {
  std::string group;
  TRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  try {
    if (registry.OpenKeyReadOnly(GlobalRegistryKey)) group = registry.ReadString("InstalledProgGrp_Root");
  } catch (const ERegistryException&) {
    return false;
  }
  if (group.empty()) return false;
  const std::filesystem::path link = AddTrailingBackslash(group) + StartLogFileName + ".lnk";
  const std::filesystem::path target = AddTrailingBackslash(NewRoot) + StartLogFileName;
  std::error_code error;
  // The link itself is asked first, because exists() follows it: a link to a vanished log would
  // seem absent, and create_symlink would then fail on the taken name.
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(link, error)) || std::filesystem::exists(link, error)) {
    if (!std::filesystem::remove(link, error) || error) return false;
  }
  std::filesystem::create_symlink(target, link, error);
  return !error;
}

}  // namespace qv
