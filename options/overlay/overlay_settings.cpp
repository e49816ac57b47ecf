#include "options/overlay/overlay_settings.h"

#include "foundation/files/global_paths.h"
#include "foundation/support/log.h"
#include "platform/core/diagnostics.h"
#include "platform/core/registry.h"

namespace qv {

std::int32_t ReadOverlaySetting(const char* Name, std::int32_t Default) {
  TRegistry registry;
  try {
    if (!registry.OpenKey(GlobalRegistryKey, true)) return Default;
    try {
      if (registry.ValueExists(Name)) return registry.ReadInteger(Name);
    } catch (const ERegistryException&) {
      // A value of another type gives way to the default.
    }
    registry.WriteInteger(Name, Default);
  } catch (const ERegistryException& error) {
    WriteLog(LogError, std::string(Name) + ": " + error.what());
  }
  return Default;
}

void WriteOverlaySetting(const char* Name, std::int32_t Value) {
  TRegistry registry;
  try {
    if (registry.OpenKey(GlobalRegistryKey, true)) registry.WriteInteger(Name, Value);
  } catch (const ERegistryException& error) {
    WriteLog(LogError, std::string(Name) + ": " + error.what());
  }
}

}  // namespace qv
