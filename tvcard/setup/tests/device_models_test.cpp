/*
 * Tests how device type numbers map to hardware families and model names, and which types are
 * offered as installed. Several types share one model name, and a device counts as installed when
 * the registry key named after its model exists.
 */
#include <gtest/gtest.h>

#include "platform/core/registry.h"
#include "platform/core/tests/scoped_environment.h"
#include "platform/core/tests/temp_folder.h"
#include "tvcard/setup/device_models.h"

namespace qv {
namespace {

TEST(DeviceModelsTest, MapsTheTypesOntoTheirFamilies) {
  // Includes numbers between and beyond the known types, which must give no family instead of a
  // neighbour's.
  const std::pair<std::int32_t, std::optional<HardwareType>> cases[] = {
      {4, HardwareType::htVexaSat},      {6, HardwareType::htVexaSat},     {7, HardwareType::htVexaTravik},
      {8, HardwareType::htVexaTravik},   {10, HardwareType::htVexaTravik}, {11, HardwareType::htVexaPci},
      {14, HardwareType::htVexaPci},     {18, HardwareType::htVexaDeluxeUsb}, {0, std::nullopt},
      {5, std::nullopt},                 {-1, std::nullopt},               {22, std::nullopt},
  };
  for (const auto& [type, family] : cases) EXPECT_EQ(DeviceToHardwareType(type), family) << type;
  EXPECT_EQ(DeviceModelName(5), std::nullopt);
  EXPECT_EQ(DeviceModelName(4), DeviceModelName(6));
  EXPECT_EQ(DeviceModelName(7), DeviceModelName(10));
  EXPECT_EQ(DeviceModelName(11), DeviceModelName(14));
}

TEST(DeviceModelsTest, OffersTheFourTypesWhoseSettingsExist) {
  TempFolder folder;
  ScopedEnvironment env;
  // Points the registry at an empty folder, so keys on the machine running the test cannot count
  // as devices.
  env.Set("QUORVANE_REGISTRY_ROOT", folder.Path());
  EXPECT_TRUE(InstalledDevices().empty());
  for (const std::int32_t type : {8, 18, 14, 4}) {
    TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    // Passing true creates the key; its mere existence is enough, no value is written.
    ASSERT_TRUE(reg.OpenKey("\\Software\\Wendrake Systems\\" + *DeviceModelName(type), true));
  }
  std::vector<std::int32_t> offered;
  // The keys are made in the order 8, 18, 14, 4, but the list comes in its own fixed order.
  for (const TDeviceModel& device : InstalledDevices()) offered.push_back(device.DeviceType);
  // 14 shares its model with 11, 4 with 6; both are offered under the offered type.
  EXPECT_EQ(offered, (std::vector<std::int32_t>{11, 18, 6, 8}));
}

}  // namespace
}  // namespace qv
