/*
 * Checks the parser with tables of argument lists and the expected result. The first test compares
 * every field of the result, so a switch that sets a wrong one is noticed too; the second covers
 * the window system question.
 */
#include "shell/start/command_line.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// The rows fill these fields by position, so the order of the six flags must match the rows below.
struct SwitchCase {
  std::vector<std::string> Arguments;
  bool Log, Debug, Tray, Silent, Keep, Tellmar;
  std::int32_t Command;
};

TEST(CommandLine, SwitchesInAnyCaseAndWithPlusOrSlash) {
  const SwitchCase cases[] = {
      {{}, false, false, false, false, false, false, icNormalStart},
      {{"/debug"}, false, true, false, false, false, false, icNormalStart},
      {{"+debug"}, false, true, false, false, false, false, icNormalStart},
      {{"-DEBUG"}, false, true, false, false, false, false, icNormalStart},
      {{"-LoG", "-d"}, true, false, true, false, false, false, icNormalStart},
      {{"x", "-TLMR", "y"}, false, false, false, false, false, true, icNormalStart},
      {{"-s", "/keepuserfiles", "-remove"}, false, false, false, true, true, false, icRemove},
      {{"-silent"}, false, false, false, true, false, false, icNormalStart},
      {{"-remove", "-stop"}, false, false, false, false, false, false, icStop},
      {{"-stop", "+REMOVE"}, false, false, false, false, false, false, icRemove},
      // Only the first character counts as a switch sign; anything else is ignored.
      {{"--debug", "debug", "-debugx", "//d", "-Ä"}, false, false, false, false, false, false,
       icNormalStart},
  };
  for (const SwitchCase& c : cases) {
    const TCommandLine line = ParseCommandLine(c.Arguments);
    // A failure is labelled with the row's first argument; the row without arguments has none to
    // take.
    const std::string label = c.Arguments.empty() ? "(none)" : c.Arguments.front();
    EXPECT_EQ(line.LogMode, c.Log) << label;
    EXPECT_EQ(line.DebugMode, c.Debug) << label;
    EXPECT_EQ(line.StartInTray, c.Tray) << label;
    EXPECT_EQ(line.SilentRemoval, c.Silent) << label;
    EXPECT_EQ(line.KeepUserFiles, c.Keep) << label;
    EXPECT_EQ(line.TellmarEdition, c.Tellmar) << label;
    EXPECT_EQ(line.InstanceCommand, c.Command) << label;
  }
}

// A silent flag counts just together with "-remove", in either order. In the last row "-remove"
// replaces the earlier "-stop" and is not silent, so a window system is needed again.
TEST(CommandLine, OnlyStopAndSilentRemovalDoWithoutAWindowSystem) {
  const std::pair<std::vector<std::string>, bool> cases[] = {
      {{}, true},
      {{"-d"}, true},
      {{"-stop"}, false},
      {{"-remove"}, true},
      {{"-remove", "-s"}, false},
      {{"-s", "/REMOVE", "-keepuserfiles"}, false},
      {{"-stop", "-remove"}, true},
  };
  for (const auto& [arguments, needed] : cases) {
    EXPECT_EQ(ParseCommandLine(arguments).NeedsWindowSystem(), needed) << arguments.size();
  }
}

}  // namespace
}  // namespace qv
