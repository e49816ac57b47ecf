/*
 * Starts an outside program from a stored file name and one parameter text.
 */
#include "recording/recorders/outside_program.h"

#include "platform/core/paths.h"

namespace qv {

TProcess StartOutsideProgram(const std::string& ProgramFile, const std::string& Parameters) {
  // The placeholder fills the program-name position, which Windows rules split differently, so
  // Parameters is split purely as arguments.
  std::vector<std::string> arguments = SplitCommandLine("program " + Parameters);
  arguments.erase(arguments.begin());
  return TProcess::Start(NativeFileName(ProgramFile), arguments);
}

}  // namespace qv
