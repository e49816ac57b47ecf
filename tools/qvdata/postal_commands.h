#pragma once
// The subcommand that makes up postal files for tests and the demo data server.
#include "tools/qvdata/command.h"

namespace qv::qvdata {

// OUT receives a postal file for the 500 postal codes of --group (postal code / 500), whose
// head-ends' line-ups carry the channel ids 1 to --channels.
int MakePostal(const TArguments& arguments);

}  // namespace qv::qvdata
