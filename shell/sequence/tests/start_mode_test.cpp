/*
 * Runs ComputeStartMode over pairs of switch and setting: without the switch, 0 gives the main
 * window alone and 1 or 2 add the tray; with it, the tray wins.
 */
#include <gtest/gtest.h>

#include "shell/sequence/start_sequence.h"
#include "shell/services/global_services.h"
#include "shell/start/start_unit.h"

namespace qv {
namespace {

TEST(StartModeTest, TraySwitchWinsOverTheSettingsTrayMode) {
  GlobalSettings = std::make_unique<TUser>();
  struct TCase {
    bool startInTray;
    std::uint8_t trayMode;
    TStartMode mode;
  };
  for (const TCase& c : {TCase{false, 0, smMainWindow}, TCase{false, 1, smMainWindowAndTray},
                         TCase{false, 2, smMainWindowAndTray}, TCase{true, 0, smTray}, TCase{true, 2, smTray}}) {
    StartInTray = c.startInTray;
    GlobalSettings->StandbyMode = c.trayMode;
    EXPECT_EQ(ComputeStartMode(), c.mode) << c.startInTray << " " << int(c.trayMode);
  }
  // Both are globals and would carry over into later tests.
  StartInTray = false;
  GlobalSettings.reset();
}

}  // namespace
}  // namespace qv
