/*
 * Registers the classes of a server library through RegisterServerLibrary and turns its result
 * code into a message a user can act on.
 */
#include "tools/qvdata/register_commands.h"

#include <cstdio>
#include <filesystem>

#include "platform/com/registration.h"

namespace qv::qvdata {

int RegisterServer(const TArguments& arguments) {
  const std::string scope = arguments.Option("--scope");
  if (!scope.empty() && scope != "machine" && scope != "user") throw ECommandError("--scope must be machine or user");
  // A bare name would be looked up along the library path; only the file named is registered.
  const std::string library = std::filesystem::absolute(arguments.files[0]).string();
  // Without --scope the registration is per machine.
  const HRESULT result = RegisterServerLibrary(
      library, scope == "user" ? TRegistrationScope::PerUser : TRegistrationScope::PerMachine, true);
  // The two codes with messages of their own are tested first, because the general failure test
  // below would catch them too.
  if (result == HRESULT_MOD_NOT_FOUND) throw ECommandError("cannot load " + library);
  if (result == CO_E_ERRORINDLL) throw ECommandError(library + " has no registration export");
  if (FAILED(result)) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(result));
    throw ECommandError("registering " + library + " failed with " + code);
  }
  return 0;
}

}  // namespace qv::qvdata
