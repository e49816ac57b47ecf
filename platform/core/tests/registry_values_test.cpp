// Single registry values: what counts as none, the hive given, and a write that fails saying so.
#include "platform/core/registry_values.h"

#include <gtest/gtest.h>

#include "platform/core/registry.h"
#include "platform/core/tests/registry_value_kinds.h"
#include "platform/core/tests/scoped_environment.h"
#include "platform/core/tests/temp_folder.h"

namespace qv {
namespace {

// The leading backslash adds no level: WriteRegistryValueOfKind skips the empty part before it
// when it splits the key, leaving three names.
constexpr char Key[] = "\\Software\\Ostrel-Systems\\Quorvane";

class RegistryValuesTest : public ::testing::Test {
protected:
  // Set before the test body runs, so its registry calls come after the variable points into the
  // temporary folder.
  RegistryValuesTest() { env_.Set("QUORVANE_REGISTRY_ROOT", folder_.Path() + "/registry"); }

  // Declared before env_, so it is destroyed after it: the variable has its old value back before
  // the folder is removed.
  TempFolder folder_;
  ScopedEnvironment env_;
};

TEST_F(RegistryValuesTest, AMissingKeyOrValueAndOneOfAnotherTypeReadAsNoneWithoutCreatingTheKey) {
  EXPECT_EQ(ReadRegistryInteger(HKEY_CURRENT_USER, Key, "LogWin"), std::nullopt);
  EXPECT_FALSE(ReadRegistryBool(HKEY_CURRENT_USER, Key, "HideStartWindow"));
  TRegistry registry;
  EXPECT_FALSE(registry.KeyExists(Key)) << "a read leaves the registry as it was";
  // Creates the key, so the check that the reads left it missing has to stand before this line.
  ASSERT_TRUE(registry.OpenKey(Key, true));
  // A text of digits is not parsed as a number: "3" stored as a string still reads as no integer.
  registry.WriteString("LogWin", "3");
  EXPECT_EQ(ReadRegistryInteger(HKEY_CURRENT_USER, Key, "LogWin"), std::nullopt);
  EXPECT_EQ(ReadRegistryInteger(HKEY_CURRENT_USER, Key, "Missing"), std::nullopt);
  registry.WriteInteger("LogWin", 7);
  EXPECT_EQ(ReadRegistryInteger(HKEY_CURRENT_USER, Key, "LogWin"), 7);
  EXPECT_TRUE(ReadRegistryBool(HKEY_CURRENT_USER, Key, "LogWin")) << "any number but 0 is set";
  EXPECT_EQ(ReadRegistryInteger(HKEY_LOCAL_MACHINE, Key, "LogWin"), std::nullopt) << "another hive";
}

TEST_F(RegistryValuesTest, OnlyAStringValueReadsAsTextAndNoneOfAnotherKindThrows) {
  EXPECT_EQ(ReadRegistryText(HKEY_CURRENT_USER, Key, "LastSearch"), std::nullopt) << "no key";
  // The stored bytes all begin with the character 5 or the byte 5, so a reader that ignored the
  // kind would find a plausible value in each.
  for (const test::TRegistryValueKind& kind : test::RegistryValueKinds()) {
    test::WriteRegistryValueOfKind(HKEY_CURRENT_USER, Key, "LastSearch", kind);
    const bool text = kind.Type == REG_SZ || kind.Type == REG_EXPAND_SZ;
    EXPECT_EQ(ReadRegistryText(HKEY_CURRENT_USER, Key, "LastSearch"), text ? std::optional<std::string>("5") : std::nullopt)
        << kind.Name;
    // The DWORD bytes 05 00 00 00 are 5 with the low byte first. The QWORD starts with the same
    // four bytes and must still read as none.
    EXPECT_EQ(ReadRegistryInteger(HKEY_CURRENT_USER, Key, "LastSearch"),
              kind.Type == REG_DWORD ? std::optional<std::int32_t>(5) : std::nullopt)
        << kind.Name;
  }
  TRegistry registry;
  // Opened without creating: the writes in the loop have already made the key.
  ASSERT_TRUE(registry.OpenKey(Key, false));
  registry.WriteString("LastSearch", "");
  EXPECT_EQ(ReadRegistryText(HKEY_CURRENT_USER, Key, "LastSearch"), std::string()) << "an empty text is a text";
  registry.WriteInteger("LastSearch", 1);
  EXPECT_THROW(registry.ReadString("LastSearch"), ERegistryException) << "the class-library reads still throw";
}

TEST_F(RegistryValuesTest, AWriteCreatesTheKeyAndAFailedOneSaysWhy) {
  EXPECT_TRUE(WriteRegistryBool(HKEY_CURRENT_USER, Key, "HideStartWindow", true));
  EXPECT_TRUE(ReadRegistryBool(HKEY_CURRENT_USER, Key, "HideStartWindow"));
  EXPECT_TRUE(WriteRegistryInteger(HKEY_CURRENT_USER, Key, "EPGsetupFontSize", 14));
  EXPECT_EQ(ReadRegistryInteger(HKEY_CURRENT_USER, Key, "EPGsetupFontSize"), 14);
  // Returning true whatever the argument makes the writes to this hive fail until the fault is
  // cleared below.
  SetRegistryWriteFault(HKEY_CURRENT_USER, [](const std::string&) { return true; });
  std::string error;
  EXPECT_FALSE(WriteRegistryInteger(HKEY_CURRENT_USER, Key, "EPGsetupFontSize", 20, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(WriteRegistryBool(HKEY_CURRENT_USER, Key, "HideStartWindow", false)) << "no place for the reason";
  EXPECT_TRUE(WriteRegistryInteger(HKEY_LOCAL_MACHINE, Key, "DeleteOldFiles", 9)) << "the other hive stays writable";
  EXPECT_EQ(ReadRegistryInteger(HKEY_LOCAL_MACHINE, Key, "DeleteOldFiles"), 9);
  // An empty function clears the fault. The checks above are EXPECT, so one that fails still gets
  // here and the fault does not stay set.
  SetRegistryWriteFault(HKEY_CURRENT_USER, {});
  // The refused writes of 20 and false must have left the earlier 14 and true in place.
  EXPECT_EQ(ReadRegistryInteger(HKEY_CURRENT_USER, Key, "EPGsetupFontSize"), 14);
  EXPECT_TRUE(ReadRegistryBool(HKEY_CURRENT_USER, Key, "HideStartWindow"));
}

}  // namespace
}  // namespace qv
