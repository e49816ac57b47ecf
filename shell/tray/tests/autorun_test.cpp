/*
 * Runs UpdateAutorun against a throwaway registry and configuration directory, then reads back the
 * Run value and the desktop entry it left. The fixture points both places into a temporary
 * directory through environment variables, which have to be set before the first call and are
 * cleared with the directory afterwards.
 */
#include "shell/tray/autorun.h"

#include "platform/core/registry.h"
#include "platform/core/whole_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace qv {
namespace {

class AutorunTest : public ::testing::Test {
protected:
  AutorunTest() {
    // The process id keeps test processes running side by side out of each other's files.
    root_ = std::filesystem::temp_directory_path() / ("qv_autorun_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_);
    setenv("QUORVANE_REGISTRY_ROOT", (root_ / "registry").c_str(), 1);
    setenv("QUORVANE_CONFIG_HOME", (root_ / "config").c_str(), 1);
  }
  ~AutorunTest() override {
    unsetenv("QUORVANE_REGISTRY_ROOT");
    unsetenv("QUORVANE_CONFIG_HOME");
    std::filesystem::remove_all(root_);
  }

  // A missing key and a missing value both read as an empty string, which is what the unwritten
  // rows expect.
  static std::string RunValue() {
    TRegistry registry;
    registry.SetRootKey(HKEY_CURRENT_USER);
    if (!registry.OpenKeyReadOnly(AutorunKey) || !registry.ValueExists("Quorvane")) return "";
    return registry.ReadString("Quorvane");
  }
  static std::string DesktopEntry() { return ReadWholeFileText(AutostartFileName("Quorvane")); }

  std::filesystem::path root_;
};

TEST_F(AutorunTest, TheTrayModeAndTheRemindersDecide) {
  struct Case {
    std::uint8_t trayMode;
    std::size_t reminders;
    bool written;
  };
  // The rows share one registry and directory, so their order matters: {1, 0} after {1, 1} proves
  // that an existing entry is removed again. Mode 0 writes nothing, mode 1 needs a reminder, mode
  // 2 needs none.
  const Case cases[] = {{0, 0, false}, {0, 3, false}, {1, 0, false}, {1, 1, true},
                        {2, 0, true},  {1, 0, false}, {2, 5, true},  {0, 5, false}};
  for (const Case& c : cases) {
    EXPECT_TRUE(UpdateAutorun(c.trayMode, c.reminders, "Quorvane", "/opt/quorvane/Quorvane"));
    EXPECT_EQ(RunValue(), c.written ? "\"/opt/quorvane/Quorvane\" -d" : "") << int(c.trayMode) << c.reminders;
    EXPECT_EQ(std::filesystem::exists(AutostartFileName("Quorvane")), c.written) << int(c.trayMode) << c.reminders;
  }
}

TEST_F(AutorunTest, TheDesktopEntryStartsTheProgramIntoTheTray) {
  ASSERT_TRUE(UpdateAutorun(2, 0, "Quorvane", "/opt/my tv/Quorvane"));
  EXPECT_EQ(AutostartFileName("Quorvane"), (root_ / "config/autostart/Quorvane.desktop").string());
  EXPECT_EQ(DesktopEntry(),
            "[Desktop Entry]\nType=Application\nName=Quorvane\nExec=\"/opt/my tv/Quorvane\" -d\n"
            "X-GNOME-Autostart-enabled=true\n");
}

TEST_F(AutorunTest, ExecQuotesWhatTheDesktopWouldReadOtherwise) {
  struct Case {
    const char* file;
    const char* exec;
  };
  // A percent sign is doubled. A dollar sign, quote or backtick gets two backslashes, and one
  // backslash becomes four, since the quoting and the desktop file's string value each escape
  // once.
  const Case cases[] = {
      {"/opt/q/Quorvane", R"("/opt/q/Quorvane" -d)"},
      {"/opt/100%/Quorvane", R"("/opt/100%%/Quorvane" -d)"},
      {"/opt/$HOME/Quorvane", R"("/opt/\\$HOME/Quorvane" -d)"},
      {"/opt/a\"b`c/Quorvane", R"("/opt/a\\"b\\`c/Quorvane" -d)"},
      {"/opt/back\\slash", R"("/opt/back\\\\slash" -d)"},
  };
  for (const Case& c : cases) EXPECT_EQ(AutostartExec(c.file), c.exec) << c.file;
  // Blank and slashes become underscores while dots stay, so the name cannot leave the autostart
  // directory.
  EXPECT_EQ(AutostartFileName("Quor vane/../x"), (root_ / "config/autostart/Quor_vane_.._x.desktop").string());
}

}  // namespace
}  // namespace qv
