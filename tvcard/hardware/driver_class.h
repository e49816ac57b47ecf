#pragma once
// The class of the maker's driver object, as its helper library "WDRKGetGuid.dll" names it.
#include <optional>
#include <string>

#include "platform/com/guid.h"

namespace qv {

inline constexpr char DriverGuidLibrary[] = "WDRKGetGuid.dll";
inline constexpr char DriverGuidExport[] = "GetCOMHelperGuid";
// The export: (1, 0, receives the class); non-zero when it was delivered.
using TGetComHelperGuid = int(int kind, int reserved, CLSID* clsid);

// Nothing when the library or its export is missing or the class is not delivered. The library
// is loaded from the path given, by default from the program folder, never searched for.
std::optional<CLSID> DriverClass(const std::string& libraryPath);
std::string DefaultDriverGuidLibrary();

}  // namespace qv
