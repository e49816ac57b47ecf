#pragma once
// How recorders start outside programs: the program file (a stored ".exe" name in its native
// form) with the parameters split by the Windows command-line rules, never through a shell.
#include <string>

#include "platform/core/process.h"

namespace qv {

TProcess StartOutsideProgram(const std::string& ProgramFile, const std::string& Parameters);

}  // namespace qv
