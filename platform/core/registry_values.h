#pragma once
// Single DWORD and string values of one key, for callers to whom a missing key, a missing value and one of
// another type are alike: no value. Reads never create the key; writes create it with its
// parents. Neither raises.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/registry.h"

namespace qv {

// The value, or nothing.
std::optional<std::int32_t> ReadRegistryInteger(HKEY Hive, std::string_view Key, std::string_view Name);
// The value as a flag; false when there is none.
bool ReadRegistryBool(HKEY Hive, std::string_view Key, std::string_view Name);
// The text of a string value (expandable ones too), or nothing.
std::optional<std::string> ReadRegistryText(HKEY Hive, std::string_view Key, std::string_view Name);

// False when the value could not be stored; Error, where given, then says why.
bool WriteRegistryInteger(HKEY Hive, std::string_view Key, std::string_view Name, std::int32_t Value,
                          std::string* Error = nullptr);
bool WriteRegistryBool(HKEY Hive, std::string_view Key, std::string_view Name, bool Value,
                       std::string* Error = nullptr);

}  // namespace qv
