#pragma once
// The TV-card software's device types: the model name under which it keeps a device's per-user
// settings, and the hardware family the script interface opens for it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tvcard/scriptif/script_interfaces.h"

namespace qv {

struct TDeviceModel {
  std::int32_t DeviceType;
  std::string Name;
};

// The model name of a known type; nothing for an unknown one.
std::optional<std::string> DeviceModelName(std::int32_t deviceType);
// The TV-card software is set up for the model: its per-user key exists.
bool DeviceSettingsExist(std::int32_t deviceType);
// The devices the set-up program offers, of those the TV-card software is set up for.
std::vector<TDeviceModel> InstalledDevices();
// The family the script interface opens for the type; nothing when the program does not
// support it.
std::optional<HardwareType> DeviceToHardwareType(std::int32_t deviceType);

}  // namespace qv
