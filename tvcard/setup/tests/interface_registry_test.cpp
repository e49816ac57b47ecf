/*
 * Checks how the set-up program registers itself: four values in the user's hive, then a key in
 * the machine's hive. WriteInterfaceSettings runs these steps in order and returns the first that
 * failed, or Done. The tests keep the registry in a temporary folder and use write faults to stop
 * the sequence at a chosen step.
 */
#include <gtest/gtest.h>

#include "platform/core/registry.h"
#include "platform/core/tests/scoped_environment.h"
#include "platform/core/tests/temp_folder.h"
#include "tvcard/setup/interface_registry.h"

namespace qv {
namespace {

// The order matters: the position of a name here equals the TInterfaceStep that writes it, and the
// failure test casts one to the other.
const char* const ProgramValues[] = {"RecorderWendrakeCallFile", "RecorderWendrakeConfig",
                                     "RecorderType", "RecorderWendrake"};

class InterfaceRegistryTest : public ::testing::Test {
protected:
  void SetUp() override { env_.Set("QUORVANE_REGISTRY_ROOT", folder_.Path() + "/registry"); }
  // Faults are set per hive outside this object, so they are cleared even after a test that
  // stopped early; otherwise they could fail the next one.
  void TearDown() override {
    SetRegistryWriteFault(HKEY_CURRENT_USER, {});
    SetRegistryWriteFault(HKEY_LOCAL_MACHINE, {});
  }

  static TRegistry Open(HKEY hive, const char* key) {
    TRegistry reg;
    reg.SetRootKey(hive);
    // The result is not checked: for a missing key the tests rely on the value queries finding
    // nothing.
    reg.OpenKeyReadOnly(key);
    return reg;
  }
  static int ProgramValuesWritten() {
    const TRegistry reg = Open(HKEY_CURRENT_USER, ProgramKeyPath);
    int written = 0;
    for (const char* name : ProgramValues) written += reg.ValueExists(name) ? 1 : 0;
    return written;
  }

  TempFolder folder_;
  ScopedEnvironment env_;
};

TEST_F(InterfaceRegistryTest, WritesTheProgramValuesThenCreatesTheInterfaceKeyOnce) {
  ASSERT_EQ(WriteInterfaceSettings("/opt/vexa/Setup4Quorvane"), TInterfaceStep::Done);
  const TRegistry program = Open(HKEY_CURRENT_USER, ProgramKeyPath);
  // The recorder's path is derived: the folder of the set-up program joined with "Tapewell".
  EXPECT_EQ(program.ReadString("RecorderWendrakeCallFile"), "/opt/vexa/Tapewell");
  EXPECT_EQ(program.ReadString("RecorderWendrakeConfig"), "/opt/vexa/Setup4Quorvane");
  EXPECT_EQ(program.GetDataType("RecorderType"), rdInteger);
  EXPECT_EQ(program.ReadInteger("RecorderType"), 3);
  EXPECT_EQ(program.ReadInteger("RecorderWendrake"), 1);
  TRegistry machine = Open(HKEY_LOCAL_MACHINE, InterfaceKeyPath);
  EXPECT_EQ(machine.ReadString("Setup"), "/opt/vexa/Setup4Quorvane");
  EXPECT_EQ(machine.ReadString("Recorder"), "/opt/vexa/Tapewell");
  EXPECT_EQ(machine.ReadInteger("IsInitialized"), 1);

  // A moved set-up program updates the user's values; the interface key keeps its places.
  ASSERT_TRUE(machine.OpenKey(InterfaceKeyPath, false));
  // Set to 0 so that the second run can be seen to write 1 again, although it leaves the two paths
  // of the existing key alone.
  machine.WriteInteger("IsInitialized", 0);
  ASSERT_EQ(WriteInterfaceSettings("/home/anna/vexa/Setup4Quorvane"), TInterfaceStep::Done);
  EXPECT_EQ(Open(HKEY_CURRENT_USER, ProgramKeyPath).ReadString("RecorderWendrakeCallFile"),
            "/home/anna/vexa/Tapewell");
  machine = Open(HKEY_LOCAL_MACHINE, InterfaceKeyPath);
  EXPECT_EQ(machine.ReadString("Setup"), "/opt/vexa/Setup4Quorvane");
  EXPECT_EQ(machine.ReadString("Recorder"), "/opt/vexa/Tapewell");
  EXPECT_EQ(machine.ReadInteger("IsInitialized"), 1);
}

TEST_F(InterfaceRegistryTest, StopsAtTheFirstFailingStepKeepingWhatWasWritten) {
  for (int failing = 0; failing < static_cast<int>(std::size(ProgramValues)); ++failing) {
    SCOPED_TRACE(ProgramValues[failing]);
    // Each round starts without the program key, or values of the round before would be counted as
    // written.
    TRegistry().DeleteKey(ProgramKeyPath);
    // Every change of the user's hive fails once the steps before this one are written.
    SetRegistryWriteFault(HKEY_CURRENT_USER,
                          [failing](const std::string&) { return ProgramValuesWritten() == failing; });
    // With failing = 2 the first two values go in, the fault then strikes at RecorderType, and
    // step 2 is returned.
    EXPECT_EQ(WriteInterfaceSettings("/opt/vexa/Setup4Quorvane"), static_cast<TInterfaceStep>(failing));
    SetRegistryWriteFault(HKEY_CURRENT_USER, {});
    const TRegistry program = Open(HKEY_CURRENT_USER, ProgramKeyPath);
    for (int step = 0; step < static_cast<int>(std::size(ProgramValues)); ++step) {
      EXPECT_EQ(program.ValueExists(ProgramValues[step]), step < failing) << ProgramValues[step];
    }
    // The machine's key comes last, so a failure in the user's hive must never create it.
    EXPECT_FALSE(Open(HKEY_LOCAL_MACHINE, "\\").KeyExists(InterfaceKeyPath));
  }

  // The machine's hive cannot be written: the user's values are in, the interface key is not.
  SetRegistryWriteFault(HKEY_LOCAL_MACHINE, [](const std::string&) { return true; });
  EXPECT_EQ(WriteInterfaceSettings("/opt/vexa/Setup4Quorvane"), TInterfaceStep::InterfaceKey);
  EXPECT_EQ(ProgramValuesWritten(), 4);
  // Only the last value of an existing interface key fails.
  SetRegistryWriteFault(HKEY_LOCAL_MACHINE, {});
  ASSERT_EQ(WriteInterfaceSettings("/opt/vexa/Setup4Quorvane"), TInterfaceStep::Done);
  SetRegistryWriteFault(HKEY_LOCAL_MACHINE, [](const std::string&) { return true; });
  EXPECT_FALSE(WriteInterfaceKey("/opt/vexa/Setup4Quorvane", 0));
  SetRegistryWriteFault(HKEY_LOCAL_MACHINE, {});
  // The refused write of 0 leaves the 1 from the completed run in place.
  EXPECT_EQ(Open(HKEY_LOCAL_MACHINE, InterfaceKeyPath).ReadInteger("IsInitialized"), 1);
  // The configuration value needs the program key that the first step makes.
  TRegistry().DeleteKey(ProgramKeyPath);
  // This step does not create the key itself, so it fails when run on its own.
  EXPECT_FALSE(WriteRecorderWendrakeConfig("/opt/vexa/Setup4Quorvane"));
}

}  // namespace
}  // namespace qv
