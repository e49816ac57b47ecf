#pragma once
// The main program's switches. Each argument is lower-cased (ASCII letters only), a leading "+"
// or "/" counts as "-", and the result is compared with the switch names exactly; anything else
// is ignored. A later switch of the same kind wins.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/program_messages.h"

namespace qv {

struct TCommandLine {
  bool LogMode = false;        // "-log"
  bool DebugMode = false;      // "-debug"
  bool StartInTray = false;    // "-d"
  bool SilentRemoval = false;  // "-silent", "-s"
  bool KeepUserFiles = false;  // "-keepuserfiles"
  bool TellmarEdition = false; // "-tlmr": the media-centre edition
  // "-remove" sets icRemove, "-stop" icStop.
  std::int32_t InstanceCommand = icNormalStart;

  // "-stop" and a silent "-remove" only hand over and delete: they show nothing.
  bool NeedsWindowSystem() const {
    return !(InstanceCommand == icStop || (InstanceCommand == icRemove && SilentRemoval));
  }
};

// `arguments` without the program name.
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

}  // namespace qv
