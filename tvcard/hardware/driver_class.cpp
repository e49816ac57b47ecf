/*
 * Loads the maker's helper library from a given path and asks its export for the driver's class.
 */
#include "tvcard/hardware/driver_class.h"

#include "platform/core/library.h"
#include "platform/core/paths.h"

namespace qv {

std::optional<CLSID> DriverClass(const std::string& libraryPath) {
  const auto library = TLibrary::Load(libraryPath);
  if (!library) return std::nullopt;
  auto* getGuid = library->Bind<TGetComHelperGuid>(DriverGuidExport);
  CLSID clsid;
  // The order matters: a missing export is never called, and clsid is only returned after a
  // non-zero result.
  if (getGuid == nullptr || getGuid(1, 0, &clsid) == 0) return std::nullopt;
  return clsid;
}

std::string DefaultDriverGuidLibrary() {
  return GetProgramFolder() + "/" + NativeFileName(DriverGuidLibrary);
}

}  // namespace qv
