#pragma once
// Single values of a key below HKEY_CURRENT_USER, for callers to whom a missing key, a missing
// value and one of another type are alike: no value. Reads never create the key; writes create
// it with its parents. Neither raises.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

// The DWORD value, or nothing.
std::optional<std::int32_t> ReadUserInteger(std::string_view Key, std::string_view Name);
// The DWORD value as a flag; false when there is none.
bool ReadUserBool(std::string_view Key, std::string_view Name);

// False when the value could not be stored; Error, where given, then says why.
bool WriteUserInteger(std::string_view Key, std::string_view Name, std::int32_t Value, std::string* Error = nullptr);
bool WriteUserBool(std::string_view Key, std::string_view Name, bool Value, std::string* Error = nullptr);

}  // namespace qv
