#pragma once
// The subcommand that makes skin files.
#include "tools/qvdata/command.h"

namespace qv::qvdata {

// SETTINGS (the settings text) and FOLDER (its pictures, named in the text by file name) become
// the skin file OUT.
int MakeSkin(const TArguments& arguments);

}  // namespace qv::qvdata
