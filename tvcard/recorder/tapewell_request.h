#pragma once
// One request of the console recorder, read from its command line:
//   -a -c KANUM -t 'title' -s yyyy:m:d:h:n -k seconds   add a recording
//   -d -c KANUM -s yyyy:m:d:h:n                         delete the recordings of that start
#include <cstdint>
#include <functional>
#include <string>

#include "tvcard/recorder/command_line_options.h"

namespace qv {

struct TTapewellRequest {
  std::string Kanum;
  double Start = 0;  // OLE date, seconds 0
  bool Add = false;  // "-a" wins over "-d"
  std::string Title;
  std::int32_t Duration = 0;  // seconds
};

// Fills the request; false on any failure, whose text goes to `debugMessage`.
bool ProcessCommandLine(const CommandLineOptions& options, TTapewellRequest& request,
                        const std::function<void(const std::string&)>& debugMessage);

}  // namespace qv
