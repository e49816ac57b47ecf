/*
 * Looks the debug value up anew for each message, so a change to it takes effect with the next
 * message.
 */
#include "tvcard/recorder/debug_message.h"

#include <cstdio>

#include "platform/core/registry.h"
#include "tvcard/setup/interface_registry.h"

namespace qv {

void DebugMessage(const std::string& text) {
  TRegistry reg;
  if (!reg.OpenKey(ProgramKeyPath, false)) return;
  std::int32_t debug = 0;
  try {
    if (reg.GetDataType("RecorderWendrakeDebug") == rdInteger) {
      debug = reg.ReadInteger("RecorderWendrakeDebug");
    } else {
      reg.WriteInteger("RecorderWendrakeDebug", 0);
    }
  } catch (const ERegistryException&) {
    // A registry error drops the message instead of ending the run.
    return;
  }
  if (debug != 0) std::fprintf(stderr, "Recorder: %s\n", text.c_str());
}

}  // namespace qv
