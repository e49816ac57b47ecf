/*
 * Reads and writes single registry values through a TRegistry made for each call, turning
 * ERegistryException into a missing value or into false with a message. The flag functions go
 * through the integer ones.
 */
#include "platform/core/user_registry_values.h"

#include "platform/core/registry.h"

namespace qv {

std::optional<std::int32_t> ReadUserInteger(std::string_view Key, std::string_view Name) {
  try {
    TRegistry registry;
    // ValueExists is asked only once the key is open.
    if (!registry.OpenKeyReadOnly(Key) || !registry.ValueExists(Name)) return std::nullopt;
    return registry.ReadInteger(Name);
  } catch (const ERegistryException&) {
    return std::nullopt;
  }
}

// A missing value counts as 0; any other number than 0, not just 1, reads as true.
bool ReadUserBool(std::string_view Key, std::string_view Name) { return ReadUserInteger(Key, Name).value_or(0) != 0; }

bool WriteUserInteger(std::string_view Key, std::string_view Name, std::int32_t Value, std::string* Error) {
  try {
    TRegistry registry;
    if (!registry.OpenKey(Key, true)) {
      // Error is left untouched on success and may be null.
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

bool WriteUserBool(std::string_view Key, std::string_view Name, bool Value, std::string* Error) {
  return WriteUserInteger(Key, Name, Value ? 1 : 0, Error);
}

}  // namespace qv
