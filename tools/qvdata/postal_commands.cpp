/*
 * Fills the demo generator's options from the command line and writes the postal file it returns.
 */
#include "tools/qvdata/postal_commands.h"

#include "options/postal/postal_writer.h"
#include "tools/qvdata/file_io.h"

namespace qv::qvdata {

int MakePostal(const TArguments& arguments) {
  TDemoPostalOptions options;
  // Groups of 500 codes: group 199 covers 99500 to 99999, the last of the five-digit codes.
  options.Group = static_cast<int>(arguments.NumberOption("--group", 0, 199, 0));
  options.Channels = static_cast<int>(arguments.NumberOption("--channels", 1, 65535, options.Channels));
  options.HeadEnds = static_cast<int>(arguments.NumberOption("--head-ends", 1, 10000, options.HeadEnds));
  options.Seed = static_cast<unsigned>(arguments.NumberOption("--seed", 0, 4294967295LL, options.Seed));
  WriteOutputFile(arguments.files[0], MakeDemoPostalFile(options));
  return 0;
}

}  // namespace qv::qvdata
