#pragma once
// The subcommand that registers a server library, as an installer does, in the registry that
// QUORVANE_REGISTRY_ROOT names (else the user's own).
#include "tools/qvdata/command.h"

namespace qv::qvdata {

// LIBRARY's classes are registered per machine (its DllRegisterServer), or with --scope user
// for the user alone (its DllInstall "user").
int RegisterServer(const TArguments& arguments);

}  // namespace qv::qvdata
