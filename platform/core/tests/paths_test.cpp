/*
 * Checks the functions that name the program's folders, and the translation of stored Windows file
 * names. The folder tests change the environment through a local ScopedEnvironment and then ask
 * for the folder, first with the program's own variables set, then with them removed so that HOME,
 * the XDG variables and TMPDIR decide.
 */
#include "platform/core/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/core/tests/scoped_environment.h"

namespace qv {
namespace {

// The fallback test removes these first, because one set in the caller's environment would hide
// the fallback.
const char* const OwnVariables[] = {"QUORVANE_HOME",        "QUORVANE_CONFIG_HOME",
                                    "QUORVANE_APPDATA",     "QUORVANE_PUBLIC_DATA",
                                    "QUORVANE_PROGRAM_DIR", "QUORVANE_TEMP"};

struct Folder {
  const char* variable;
  std::function<std::string()> get;
};

const Folder Folders[] = {
    {"QUORVANE_HOME", GetUserProfileFolder},       {"QUORVANE_CONFIG_HOME", GetUserConfigFolder},
    {"QUORVANE_APPDATA", GetAppDataFolder},        {"QUORVANE_PUBLIC_DATA", GetPublicDataFolder},
    {"QUORVANE_PROGRAM_DIR", GetProgramFolder},    {"QUORVANE_TEMP", GetTempFolder},
};

TEST(Paths, EachFolderFollowsItsOverride) {
  for (const Folder& folder : Folders) {
    ScopedEnvironment env;
    // The two closing slashes must be gone from the answer: "/srv/qv-test/QUORVANE_TEMP//" comes
    // back as "/srv/qv-test/QUORVANE_TEMP".
    env.Set(folder.variable, "/srv/qv-test/" + std::string(folder.variable) + "//");
    EXPECT_EQ(folder.get(), "/srv/qv-test/" + std::string(folder.variable)) << folder.variable;
  }
}

TEST(Paths, FallBackToXdgFoldersBelowTheProfile) {
  ScopedEnvironment env;
  for (const char* name : OwnVariables) env.Set(name, std::nullopt);
  env.Set("HOME", "/home/tester/");
  env.Set("XDG_CONFIG_HOME", std::nullopt);
  env.Set("XDG_DATA_HOME", "relative/data");  // not absolute: ignored
  env.Set("TMPDIR", std::nullopt);
  EXPECT_EQ(GetUserProfileFolder(), "/home/tester");
  EXPECT_EQ(GetUserConfigFolder(), "/home/tester/.config");
  EXPECT_EQ(GetAppDataFolder(), "/home/tester/.config");
  EXPECT_EQ(GetPublicDataFolder(), "/home/tester/.local/share");
  EXPECT_EQ(GetTempFolder(), "/tmp");

  // HOME is still set here, so this also shows that the own variable wins over it.
  env.Set("QUORVANE_HOME", "/srv/profile");
  env.Set("XDG_CONFIG_HOME", "/srv/xdg-config");
  env.Set("XDG_DATA_HOME", "/srv/xdg-data");
  env.Set("TMPDIR", "/srv/tmp");
  EXPECT_EQ(GetUserProfileFolder(), "/srv/profile");
  EXPECT_EQ(GetAppDataFolder(), "/srv/xdg-config");
  EXPECT_EQ(GetPublicDataFolder(), "/srv/xdg-data");
  EXPECT_EQ(GetTempFolder(), "/srv/tmp");
}

TEST(Paths, ProgramFolderHoldsTheRunningExecutable) {
  ScopedEnvironment env;
  env.Set("QUORVANE_PROGRAM_DIR", std::nullopt);
  // The name is that of the test program itself, so renaming the program means changing it here
  // too.
  EXPECT_TRUE(std::filesystem::exists(GetProgramFolder() + "/qv_platform_core_tests"));
}

TEST(Paths, NativeFileNames) {
  struct Case {
    const char* stored;
    const char* native;
  };
  // Only a last extension counts, in upper or lower case: ".exe" is dropped and ".dll" becomes
  // ".so", while "exe" without a dot and "Tellvox.exe.bak" stay as they are.
  const Case cases[] = {
      {"Tapewell.exe", "Tapewell"},
      {"Setup4Quorvane.EXE", "Setup4Quorvane"},
      {"Probeplug.dll", "Probeplug.so"},
      {"Interfaces/Struct_KV.Dll", "Interfaces/Struct_KV.so"},
      {"recorder.ini", "recorder.ini"},
      {"exe", "exe"},
      {"Tellvox.exe.bak", "Tellvox.exe.bak"},
  };
  for (const Case& c : cases) EXPECT_EQ(NativeFileName(c.stored), c.native) << c.stored;
}

}  // namespace
}  // namespace qv
