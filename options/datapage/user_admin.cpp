/*
 * Decides admin rights without writing anything: an effective root id passes, otherwise access()
 * tests the hive, or its folder when exists() is false or fails.
 */
#include "options/datapage/user_admin.h"

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/core/registry.h"

namespace qv {

bool IsUserAdmin() {
  if (geteuid() == 0) return true;
  const std::string hive = RegistryRootFolder() + "/HKEY_LOCAL_MACHINE.reg";
  std::error_code error;
  const std::string probe = std::filesystem::exists(hive, error) ? hive : RegistryRootFolder();
  return access(probe.c_str(), W_OK) == 0;
}

}  // namespace qv
