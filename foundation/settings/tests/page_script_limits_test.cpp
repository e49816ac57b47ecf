#include "foundation/settings/page_script_limits.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(PageScriptLimitsTest, TheFirstLineBeyondTheLimitsIsNamed) {
  struct Case {
    std::vector<std::string> script;
    std::string fault;
  } cases[] = {
      {{"setwindow.w = 4096", "[Label1=label]", "  .x = -4096 ", ".fontsize = 200", ".w = 0"}, ""},
      {{"[b=button]", ".x = 2147483000", ".y = 9000"}, ".x = 2147483000"},
      {{"setwindow.H = 4097"}, "setwindow.H = 4097"},
      {{".w = -1"}, ".w = -1"},
      {{".FontSize = -201"}, ".FontSize = -201"},
      {{".x = $7FFFFFFF"}, ".x = $7FFFFFFF"},
      // What the engine passes by is not judged: no number, no "=", a comment, another property.
      {{".x = far", ".y", "// .x = 99999", ".tag = 2147483647", ".x = 99999999999"}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PageScriptFault(c.script), c.fault) << c.script.front();
}

}  // namespace
}  // namespace qv
