/*
 * Loads the driver library, takes the script pointer from its export and then registers it,
 * throwing at the first step that fails.
 */
#include "peers/fakewdrk/fake_wdrk.h"

#include <stdexcept>

#include "platform/com/registration.h"

namespace qv {

TFakeWdrk::TFakeWdrk(const std::string& driverLibrary) {
  std::string error;
  library_ = TLibrary::Load(driverLibrary, &error);
  if (!library_) throw std::runtime_error("cannot load the fake driver: " + error);
  auto* script = library_->Bind<TFakeWdrkScriptFunction>(FakeWdrkScriptExport);
  if (script == nullptr) throw std::runtime_error("the fake driver hands out no script");
  script_ = script();
  // Registration comes last, so a library without the script export is never registered.
  if (FAILED(RegisterServerLibrary(driverLibrary, TRegistrationScope::PerUser, true)))
    throw std::runtime_error("cannot register the fake driver");
}

}  // namespace qv
