/*
 * Sends the registry classes to a temporary folder through an environment variable and gives tests
 * short ways to plant and read keys there. Each helper opens a registry object of its own, so it
 * sees what the code under test has really stored.
 */
#pragma once
// A registry of the test's own below a fresh folder, and the channel tree's folders in it.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/registry.h"
#include "platform/core/tests/scoped_environment.h"
#include "platform/core/tests/temp_folder.h"

namespace qv {

class RegistryFixture : public ::testing::Test {
protected:
  // folder_ is declared before environment_, so it exists when its path is set and outlives the
  // setting.
  RegistryFixture() { environment_.Set("QUORVANE_REGISTRY_ROOT", folder_.Path()); }

  static void PlantFolder(const std::string& path, std::optional<std::int32_t> order) {
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    // The `true` creates a missing key. A failed ASSERT leaves only this helper, not the calling
    // test.
    ASSERT_TRUE(reg.OpenKey("\\" + path, true));
    if (order) reg.WriteInteger("Enum", *order);
  }
  // A missing key and a key without the value both give nullopt.
  static std::optional<std::int32_t> OrderOf(const std::string& path) {
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    if (!reg.OpenKeyReadOnly("\\" + path) || !reg.ValueExists("Enum")) return std::nullopt;
    return reg.ReadInteger("Enum");
  }
  static std::string FilterOf(const std::string& path) {
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    return reg.OpenKeyReadOnly("\\" + path) ? reg.ReadString("FilterOP") : "";
  }
  static std::vector<std::string> FoldersOf(const std::string& path) {
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    return reg.OpenKeyReadOnly("\\" + path) ? reg.GetKeyNames() : std::vector<std::string>{};
  }
  static bool KeyExists(const std::string& path) {
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    return reg.KeyExists("\\" + path);
  }

private:
  TempFolder folder_;
  ScopedEnvironment environment_;
};

}  // namespace qv
