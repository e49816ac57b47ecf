/*
 * Wraps each read or write in a short-lived TRegistry object, so no open key carries over between
 * calls, and turns ERegistryException into an empty result or false. The flag functions go through
 * the integer ones.
 */
#include "platform/core/registry_values.h"

namespace qv {

std::optional<std::int32_t> ReadRegistryInteger(HKEY Hive, std::string_view Key, std::string_view Name) {
  try {
    TRegistry registry;
    registry.SetRootKey(Hive);
    // A missing value is ruled out first; one of another type makes ReadInteger raise, which ends
    // in the same empty result.
    if (!registry.OpenKeyReadOnly(Key) || !registry.ValueExists(Name)) return std::nullopt;
    return registry.ReadInteger(Name);
  } catch (const ERegistryException&) {
    return std::nullopt;
  }
}

bool ReadRegistryBool(HKEY Hive, std::string_view Key, std::string_view Name) {
  return ReadRegistryInteger(Hive, Key, Name).value_or(0) != 0;
}

std::optional<std::string> ReadRegistryText(HKEY Hive, std::string_view Key, std::string_view Name) {
  try {
    TRegistry registry;
    registry.SetRootKey(Hive);
    if (!registry.OpenKeyReadOnly(Key)) return std::nullopt;
    const TRegDataType type = registry.GetDataType(Name);
    // Checked first because ReadString gives an empty text for a missing value, which would look
    // like a stored empty one.
    if (type != rdString && type != rdExpandString) return std::nullopt;
    return registry.ReadString(Name);
  } catch (const ERegistryException&) {
    return std::nullopt;
  }
}

bool WriteRegistryInteger(HKEY Hive, std::string_view Key, std::string_view Name, std::int32_t Value,
                          std::string* Error) {
  try {
    TRegistry registry;
    registry.SetRootKey(Hive);
    // The key is created before the value is written, so it can remain when the write fails.
    if (!registry.OpenKey(Key, true)) {
      if (Error) *Error = "cannot open the key " + std::string(Key);
      return false;
    }
    registry.WriteInteger(Name, Value);
    return true;
  } catch (const ERegistryException& error) {
    if (Error) *Error = error.what();
    return false;
  }
}

bool WriteRegistryBool(HKEY Hive, std::string_view Key, std::string_view Name, bool Value, std::string* Error) {
  return WriteRegistryInteger(Hive, Key, Name, Value ? 1 : 0, Error);
}

}  // namespace qv
