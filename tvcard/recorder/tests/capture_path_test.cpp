/*
 * Checks how a device type leads to a capture folder: the type picks a model, and the folder is a
 * string in that model's preferences key. The registry root is pointed into a temporary folder
 * before a key is opened, so planting and lookup meet there. The later checks keep rewriting one
 * value of one open key, so each depends on the step before it.
 */
#include <gtest/gtest.h>

#include "platform/core/registry.h"
#include "platform/core/tests/scoped_environment.h"
#include "platform/core/tests/temp_folder.h"
#include "tvcard/recorder/capture_path.h"

namespace qv {
namespace {

TEST(CapturePathTest, ComesFromThePreferencesOfTheDeviceTypesModel) {
  TempFolder folder;
  ScopedEnvironment env;
  env.Set("QUORVANE_REGISTRY_ROOT", folder.Path() + "/registry");
  const std::pair<const char*, const char*> models[] = {
      {"VEXA Sat", "/srv/sat"}, {"VEXA Travik", "/srv/travik"}, {"VEXA WDM", "/srv/wdm"},
      {"VEXA Deluxe", "/srv/deluxe"}};
  for (const auto& [model, path] : models) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(
        std::string("\\Software\\Wendrake Systems\\") + model + "\\TV Preferences", true));
    reg.WriteString("Capture directory", path);
  }
  struct Case {
    std::int32_t deviceType;
    std::optional<std::string> folder;
  };
  // Types 4 and 6 share one model, as do 7 and 8; a type without a model, negative ones included,
  // gives no folder.
  const Case cases[] = {
      {4, "/srv/sat"}, {6, "/srv/sat"},   {7, "/srv/travik"}, {8, "/srv/travik"},
      {11, "/srv/wdm"}, {18, "/srv/deluxe"}, {5, {}}, {9, {}}, {10, {}}, {14, {}}, {19, {}}, {-4, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(FindCapturePath(c.deviceType), c.folder) << c.deviceType;

  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("\\Software\\Wendrake Systems\\VEXA WDM\\TV Preferences", false));
  // The slash and 258 letters make 259 characters, the longest path accepted; one letter more and
  // the lookup gives nothing instead of a shortened path.
  reg.WriteString("Capture directory", "/" + std::string(258, 'w'));
  EXPECT_EQ(FindCapturePath(11), "/" + std::string(258, 'w'));
  reg.WriteString("Capture directory", "/" + std::string(259, 'w'));
  EXPECT_EQ(FindCapturePath(11), std::nullopt);
  // A value of the wrong type counts as no folder, just like the deleted value and the deleted key
  // below.
  reg.WriteInteger("Capture directory", 1);
  EXPECT_EQ(FindCapturePath(11), std::nullopt);
  reg.DeleteValue("Capture directory");
  EXPECT_EQ(FindCapturePath(11), std::nullopt);
  ASSERT_TRUE(reg.DeleteKey("\\Software\\Wendrake Systems\\VEXA Sat"));
  EXPECT_EQ(FindCapturePath(4), std::nullopt);
}

}  // namespace
}  // namespace qv
