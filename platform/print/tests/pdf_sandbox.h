#pragma once
// What a test of the PDF printer needs: a temporary folder of its own for the files and a
// shell that records what it is asked to open.
#include "platform/core/tests/scoped_environment.h"
#include "platform/core/tests/temp_folder.h"
#include "platform/gui/shell_open.h"

namespace qv::test {

struct TPdfSandbox {
  TPdfSandbox() { environment.Set("QUORVANE_TEMP", temp.Path()); }

  TempFolder temp;
  ScopedEnvironment environment;
  TFakeShellOpen shell;
  ScopedService<TShellOpen> installed{shell};
};

}  // namespace qv::test
