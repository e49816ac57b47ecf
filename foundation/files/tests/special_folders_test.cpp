/*
 * Checks the folder lookups and the registry reads behind them against settings the tests control.
 * Environment variables redirect the shared data folder and the registry's storage, so the
 * machine's own values play no part. The registry tests write keys through TRegistry and expect
 * the free functions to see them at once.
 */
#include "foundation/files/special_folders.h"

#include <gtest/gtest.h>

#include "platform/core/tests/scoped_environment.h"
#include "platform/core/tests/temp_folder.h"

namespace qv {
namespace {

constexpr const char* WindowsKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

TEST(SpecialFolders, SharedDataFolderHasNoDoubledSeparators) {
  ScopedEnvironment environment;
  environment.Set("QUORVANE_PUBLIC_DATA", "/tmp//quorvane///public/");
  EXPECT_EQ(GetSharedDataFolder(), "/tmp/quorvane/public");
}

TEST(SpecialFolders, ReduceDoubledSeparators) {
  // A trailing separator is reduced but kept, whereas GetSharedDataFolder above also drops it.
  EXPECT_EQ(ReduceDoubledSeparators("//a//b/c///"), "/a/b/c/");
  EXPECT_EQ(ReduceDoubledSeparators(""), "");
}

class SpecialFoldersRegistry : public testing::Test {
protected:
  void SetUp() override { environment_.Set("QUORVANE_REGISTRY_ROOT", root_.Path()); }

  TempFolder root_;
  ScopedEnvironment environment_;
};

TEST_F(SpecialFoldersRegistry, ProgramFilesFolderFromTheMachineHive) {
  // The registry starts out empty, so the missing key has to give an empty string.
  EXPECT_EQ(GetProgramFilesFolder(), "");
  TRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(registry.OpenKey(WindowsKey, true));
  registry.WriteString("ProgramFilesDir", "/opt//programs");
  EXPECT_EQ(GetProgramFilesFolder(), "/opt/programs");
}

TEST_F(SpecialFoldersRegistry, ReadRegistryStringIsEmptyForWhatIsMissingAndCreatesNothing) {
  EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, "Software\\Missing", "Value"), "");
  TRegistry registry;
  // No root key is set: the values written below are found under HKEY_CURRENT_USER, so a new
  // TRegistry starts there.
  EXPECT_FALSE(registry.KeyExists("Software\\Missing"));

  ASSERT_TRUE(registry.OpenKey("Software\\Quorvane", true));
  registry.WriteString("Name", "Fernsehen");
  registry.WriteInteger("Count", 3);
  // Value names match regardless of case.
  EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, "Software\\Quorvane", "name"), "Fernsehen");
  EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, "Software\\Quorvane", "Other"), "");
  // An integer value is not converted to text; it reads as empty.
  EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, "Software\\Quorvane", "Count"), "");
}

}  // namespace
}  // namespace qv
