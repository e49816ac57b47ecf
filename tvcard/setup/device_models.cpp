/*
 * Maps a device type to its model name, to the registry key named after that model, and to the
 * hardware family that opens it. InstalledDevices ties the first two together: it keeps those of
 * OfferedTypes whose key exists. Types can share a name, as 4 and 6 do, and then share the key as
 * well.
 */
#include "tvcard/setup/device_models.h"

#include <array>

#include "platform/core/registry.h"

namespace qv {
namespace {

// By device type; type 5 has no model.
constexpr std::array<const char*, 22> ModelNames = {
    "VEXA TV",      "VEXA TV Radio", "VEXA TV Stereo", "VEXA USB",       "VEXA Sat",
    nullptr,        "VEXA Sat",      "VEXA Travik",    "VEXA Travik",    "VEXA Travik Plus",
    "VEXA Travik",  "VEXA WDM",      "VEXA Cable",     "VEXA Terra",     "VEXA WDM",
    "VEXA Dual",    "VEXA Terra USB", "VEXA Sat USB",  "VEXA Deluxe",    "VEXA Hybrid",
    "VEXA Mini",    "VEXA Express",
};

// The types the program offers, in the order it asks for them.
constexpr std::int32_t OfferedTypes[] = {11, 18, 6, 8};

}  // namespace

std::optional<std::string> DeviceModelName(std::int32_t deviceType) {
  // The range test has to come first, as it guards the array access; the null test keeps type 5
  // from building a string from a null pointer.
  if (deviceType < 0 || deviceType >= static_cast<std::int32_t>(ModelNames.size()) ||
      ModelNames[deviceType] == nullptr)
    return std::nullopt;
  return ModelNames[deviceType];
}

bool DeviceSettingsExist(std::int32_t deviceType) {
  const auto name = DeviceModelName(deviceType);
  if (!name) return false;
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  return reg.KeyExists("\\Software\\Wendrake Systems\\" + *name);
}

std::vector<TDeviceModel> InstalledDevices() {
  std::vector<TDeviceModel> devices;
  for (const std::int32_t type : OfferedTypes) {
    // The name can be dereferenced because DeviceSettingsExist is true only for a type that has
    // one.
    if (DeviceSettingsExist(type)) devices.push_back({type, *DeviceModelName(type)});
  }
  return devices;
}

// Having a model name is not enough: type 12 has one but gets no family here.
std::optional<HardwareType> DeviceToHardwareType(std::int32_t deviceType) {
  switch (deviceType) {
    case 4:
    case 6:
      return HardwareType::htVexaSat;
    case 7:
    case 8:
    case 10:
      return HardwareType::htVexaTravik;
    case 11:
    case 14:
      return HardwareType::htVexaPci;
    case 18:
      return HardwareType::htVexaDeluxeUsb;
    default:
      return std::nullopt;
  }
}

}  // namespace qv
