#pragma once
// The subcommand that writes the index file a data server offers ("dir_410.dat").
#include "tools/qvdata/command.h"

namespace qv::qvdata {

// IN is a folder, whose file names are listed (OUT's own name left out), or a text file with
// one data-file name a line. The list is written plain; --message and --version add the text
// shown to the user and the newest program version.
int MakeIndex(const TArguments& arguments);

}  // namespace qv::qvdata
