// Single user values: what counts as none, and a write that fails saying so.
#include "platform/core/user_registry_values.h"

#include <gtest/gtest.h>

#include "platform/core/registry.h"
#include "platform/core/tests/scoped_environment.h"
#include "platform/core/tests/temp_folder.h"

namespace qv {
namespace {

constexpr char Key[] = "\\Software\\Ostrel-Systems\\Quorvane";

// Points the registry at a fresh folder for each test, so stored values do not carry over from one
// to the next. folder_ is declared before env_ and therefore outlives it.
class UserRegistryValuesTest : public ::testing::Test {
protected:
  UserRegistryValuesTest() { env_.Set("QUORVANE_REGISTRY_ROOT", folder_.Path() + "/registry"); }

  TempFolder folder_;
  ScopedEnvironment env_;
};

TEST_F(UserRegistryValuesTest, AMissingKeyOrValueAndOneOfAnotherTypeReadAsNoneWithoutCreatingTheKey) {
  EXPECT_EQ(ReadUserInteger(Key, "LogWin"), std::nullopt);
  EXPECT_FALSE(ReadUserBool(Key, "HideStartWindow"));
  TRegistry registry;
  EXPECT_FALSE(registry.KeyExists(Key)) << "a read leaves the registry as it was";
  ASSERT_TRUE(registry.OpenKey(Key, true));
  // Digits stored as a string are still of another type, so the integer read gives none until
  // WriteInteger replaces the value.
  registry.WriteString("LogWin", "3");
  EXPECT_EQ(ReadUserInteger(Key, "LogWin"), std::nullopt);
  EXPECT_EQ(ReadUserInteger(Key, "Missing"), std::nullopt);
  registry.WriteInteger("LogWin", 7);
  EXPECT_EQ(ReadUserInteger(Key, "LogWin"), 7);
  EXPECT_TRUE(ReadUserBool(Key, "LogWin")) << "any number but 0 is set";
}

TEST_F(UserRegistryValuesTest, AWriteCreatesTheKeyAndAFailedOneSaysWhy) {
  EXPECT_TRUE(WriteUserBool(Key, "HideStartWindow", true));
  EXPECT_TRUE(ReadUserBool(Key, "HideStartWindow"));
  EXPECT_TRUE(WriteUserInteger(Key, "EPGsetupFontSize", 14));
  EXPECT_EQ(ReadUserInteger(Key, "EPGsetupFontSize"), 14);
  // Makes writes under the user's root fail from here on, whatever string the predicate is given.
  // The empty function below lifts the fault again, which would otherwise reach beyond this test.
  SetRegistryWriteFault(HKEY_CURRENT_USER, [](const std::string&) { return true; });
  std::string error;
  EXPECT_FALSE(WriteUserInteger(Key, "EPGsetupFontSize", 20, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(WriteUserBool(Key, "HideStartWindow", false)) << "without a place for the reason too";
  SetRegistryWriteFault(HKEY_CURRENT_USER, {});
  // The refused writes of 20 and false left the earlier values, 14 and true, in place.
  EXPECT_EQ(ReadUserInteger(Key, "EPGsetupFontSize"), 14);
  EXPECT_TRUE(ReadUserBool(Key, "HideStartWindow"));
}

}  // namespace
}  // namespace qv
