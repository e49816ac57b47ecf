#pragma once
// The fake TV-card driver as the script interface finds it: registered in the test's own
// registry, its helper library in the program folder, and a German teletext page 100 on
// channel 11.
#include <gmock/gmock.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/core/tests/scoped_environment.h"
#include "tvcard/hardware/tests/wdrk_fixture.h"

namespace qv {

// Row 0 with its header columns, then a headline with national characters and a mosaic row.
inline const char* const GermanPageRows[] = {
    "P100    ARD Text  Mi 16.12.  ",
    "\x03Nachrichten: [rger }ber die |lpreise",
    "\x11" "Abc",
};
class ScriptInterfaceTest : public WdrkVideoTest {
protected:
  ScriptInterfaceTest() {
    environment_.Set("QUORVANE_PROGRAM_DIR",
                     std::filesystem::path(QV_FAKEWDRK_GUID).parent_path().string());
    TFakeTeleTextPage page{{0x100, 1, 2, 1, 0, 0, 0, 0, 0}, std::vector<std::uint8_t>(960, ' ')};
    for (int row = 0; row < 3; ++row)
      std::memcpy(page.rows.data() + 40 * row, GermanPageRows[row], std::strlen(GermanPageRows[row]));
    std::lock_guard lock(script_.mutex);
    script_.teleText[{11, 0x100, 0}] = page;
  }
  // The page text, the first three lines of it as planted and the rest blank.
  static std::string ExpectedPageText() {
    std::string text;
    const std::string lines[] = {std::string("        ARD Text  Mi 16.12.  "),
                                 std::string(" Nachrichten: \xC4rger \xFC" "ber die \xF6lpreise"),
                                 std::string(" A  ")};
    for (int row = 0; row < 24; ++row) {
      std::string line = row < 3 ? lines[row] : std::string();
      line.resize(40, ' ');
      text += line + "\n";
    }
    return text;
  }

private:
  ScopedEnvironment environment_;
};

}  // namespace qv
