#include "platform/word/word_standin.h"

#include "platform/com/activation.h"
#include "platform/core/paths.h"

namespace qv {

TClassRegistration WordStandInRegistration() {
  return {CLSID_WordStandIn, "Word.Application.16", WordProgId, "Word.Application (Quorvane)", "Apartment", ""};
}

std::string WordStandInPath() { return GetProgramFolder() + "/" + WordStandInLibrary; }

namespace {

// Whether the stand-in's registered server library loads and serves the class.
bool StandInLoads() {
  IUnknown* factory = nullptr;
  if (FAILED(CoGetClassObject(CLSID_WordStandIn, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                              reinterpret_cast<void**>(&factory)))) {
    return false;
  }
  factory->Release();
  return true;
}

}  // namespace

HRESULT EnsureWordStandIn(const std::string& Path) {
  // Another program's registration of the ProgID is left alone; the stand-in's own is made anew
  // when its library no longer loads (the program folder moved, an older build removed).
  CLSID clsid;
  if (SUCCEEDED(CLSIDFromProgID(WordProgId, &clsid)) && (clsid != CLSID_WordStandIn || StandInLoads())) return S_OK;
  return RegisterServerLibrary(Path, TRegistrationScope::PerUser, true);
}

}  // namespace qv
