/*
 * Turns the channel file into raw entries appended to the script, one line at a time.
 */
#include "peers/fakewdrk/starting_card.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "peers/fakewdrk/fake_channel.h"
#include "platform/com/bstr.h"

namespace qv {

void LoadStartingCard(TFakeWdrkScript& script) {
  const char* file = std::getenv("FAKEWDRK_CHANNELS");
  if (file == nullptr) return;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream fields(line);
    std::int32_t id = 0;
    if (!(fields >> id)) continue;
    std::string name;
    // The name is the rest of the line, inner blanks included; a line with only an id gives an
    // empty name.
    std::getline(fields >> std::ws, name);
    script.channels.push_back(MakeRawChannelEntry({.id = id, .name = Utf8ToUtf16(name)}));
  }
}

}  // namespace qv
