#pragma once
// The stand-in word processor as the program finds it: the class and ProgIDs it registers under,
// the library that serves it (beside the program), and its registration per user on first use.
#include <string>

#include "platform/com/guid.h"
#include "platform/com/registration.h"

namespace qv {

constexpr CLSID CLSID_WordStandIn = Guid("{8C3F6A20-5D47-4E0B-A1C9-37E2B5D0F614}");
inline constexpr char WordProgId[] = "Word.Application";
inline constexpr char WordStandInLibrary[] = "WordStandIn.so";

TClassRegistration WordStandInRegistration();
// The server library in the program's folder.
std::string WordStandInPath();
// Registers the library at Path per user when nothing answers to the ProgID yet, or when the
// stand-in's registered library cannot be loaded; S_OK when the ProgID is (or now is)
// registered, else the failure of the registration.
HRESULT EnsureWordStandIn(const std::string& Path);

}  // namespace qv
