#include "platform/word/word_standin.h"

#include "platform/com/activation.h"
#include "platform/core/paths.h"

namespace qv {

TClassRegistration WordStandInRegistration() {
  return {CLSID_WordStandIn, "Word.Application.16", WordProgId, "Word.Application (Quorvane)", "Apartment", ""};
}

std::string WordStandInPath() { return GetProgramFolder() + "/" + WordStandInLibrary; }

HRESULT EnsureWordStandIn(const std::string& Path) {
  CLSID clsid;
  if (SUCCEEDED(CLSIDFromProgID(WordProgId, &clsid))) return S_OK;
  return RegisterServerLibrary(Path, TRegistrationScope::PerUser, true);
}

}  // namespace qv
