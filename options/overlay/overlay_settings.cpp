/*
 * Reads and writes single integers below the program's registry key. A read that finds no value
 * stores the default and returns it even if storing fails; a failed write is only logged, and the
 * caller is not told.
 */
#include "options/overlay/overlay_settings.h"

#include "foundation/files/global_paths.h"
#include "foundation/support/log.h"
#include "platform/core/diagnostics.h"
#include "platform/core/registry_values.h"

namespace qv {

std::int32_t ReadOverlaySetting(const char* Name, std::int32_t Default) {
  if (const std::optional<std::int32_t> value = ReadRegistryInteger(HKEY_CURRENT_USER, GlobalRegistryKey, Name))
    return *value;
  WriteOverlaySetting(Name, Default);
  return Default;
}

void WriteOverlaySetting(const char* Name, std::int32_t Value) {
  std::string error;
  if (!WriteRegistryInteger(HKEY_CURRENT_USER, GlobalRegistryKey, Name, Value, &error))
    WriteLog(LogError, std::string(Name) + ": " + error);
}

}  // namespace qv
