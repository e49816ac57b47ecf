// The stand-in word processor's server library: one creatable class, the application, whose
// documents are shown as OpenDocument texts when the program lets go of it.
#include "platform/com/server_module.h"
#include "platform/word/odt_output.h"
#include "platform/word/word_objects.h"
#include "platform/word/word_standin.h"

namespace qv {
namespace {

// A started viewer is waited for by a thread of this library, so the library stays loaded from
// then on.
void ShowAndStayLoaded(const TWordSession& Session) {
  static bool pinned = false;
  if (ShowDocuments(Session) && !pinned) {
    pinned = true;
    ++ModuleLockCount();
  }
}

HRESULT CreateApplication(REFIID riid, void** object) {
  IDispatch* application = NewWordApplication(std::make_shared<TWordSession>(ShowAndStayLoaded));
  const HRESULT hr = application->QueryInterface(riid, object);
  application->Release();
  return hr;
}

const TServerClass classes[] = {{WordStandInRegistration(), &CreateApplication}};

}  // namespace
}  // namespace qv

QV_COM_SERVER_EXPORTS(qv::classes)
