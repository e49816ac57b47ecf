#pragma once
// Where the TV-card software records for a device type: the "Capture directory" of the
// model's preferences key under HKEY_CURRENT_USER.
#include <cstdint>
#include <optional>
#include <string>

namespace qv {

// The preferences key of the device type's model, or nothing for a type without one.
std::optional<std::string> CapturePreferencesKey(std::int32_t deviceType);
// The folder; nothing for a type without a model, a missing key or value, a value that is not
// REG_SZ or one longer than the software's 260 bytes.
std::optional<std::string> FindCapturePath(std::int32_t deviceType);

}  // namespace qv
