/*
 * Looks up, registers and unregisters the classes of a TServerClass table. A class request walks
 * the table by CLSID, wraps the matching entry's create function in a factory and hands out the
 * interface asked for. Registration runs from ServerInstall through ServerRegister to
 * RegisterServerClasses, which turns an entry into keys and applies or removes them. Factory locks
 * change the module count that ServerCanUnloadNow tests.
 */
#include "platform/com/server_module.h"

#include <dlfcn.h>

#include "platform/com/bstr.h"
#include "platform/core/text.h"

namespace qv {
namespace {

class TClassFactory final : public TComObject<IClassFactory> {
public:
  explicit TClassFactory(HRESULT (*create)(REFIID, void**)) : create_(create) {}

  HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    return create_(riid, object);
  }
  HRESULT LockServer(BOOL lock) override {
    if (lock) {
      ++ModuleLockCount();
    } else {
      --ModuleLockCount();
    }
    return S_OK;
  }

private:
  HRESULT (*create_)(REFIID, void**);
};

}  // namespace

HRESULT ServerGetClassObject(std::span<const TServerClass> classes, REFCLSID clsid, REFIID riid,
                             void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  for (const TServerClass& entry : classes) {
    if (entry.registration.clsid != clsid) continue;
    auto* factory = new TClassFactory(entry.create);
    // A new factory has no references. This one keeps it alive through QueryInterface; after
    // Release the caller's interface alone holds it, or it is destroyed if riid was refused.
    factory->AddRef();
    const HRESULT hr = factory->QueryInterface(riid, object);
    factory->Release();
    return hr;
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT ServerCanUnloadNow() { return ModuleLockCount() == 0 ? S_OK : S_FALSE; }

HRESULT ServerRegister(std::span<const TServerClass> classes, TRegistrationScope scope,
                       bool install) {
  return RegisterServerClasses(classes, scope, install, ServerModulePath(), false);
}

HRESULT RegisterServerClasses(std::span<const TServerClass> classes, TRegistrationScope scope,
                              bool install, const std::string& server, bool localServer) {
  HRESULT result = S_OK;
  for (const TServerClass& entry : classes) {
    TClassRegistration registration = entry.registration;
    registration.localServer = localServer;
    const auto keys = ClassRegistrationKeys(registration);
    const HRESULT hr =
        install ? ApplyRegistration(keys, scope, server) : RemoveRegistration(keys, scope);
    if (FAILED(hr)) result = hr;
    // Installing stops at the first failing class and leaves the earlier ones registered. Removal
    // goes on through the table and returns the last failure.
    if (FAILED(hr) && install) break;
  }
  return result;
}

HRESULT ServerInstall(std::span<const TServerClass> classes, BOOL install, const char16_t* command) {
  const std::string text = command ? Utf16ToUtf8(command) : std::string();
  const auto scope =
      SameTextAscii(text, "user") ? TRegistrationScope::PerUser : TRegistrationScope::PerMachine;
  return ServerRegister(classes, scope, install != 0);
}

std::string ServerModulePath() {
  Dl_info info{};
  // The function's own address lies in the module this code is linked into, so dladdr names that
  // library and not the program that loaded it.
  if (dladdr(reinterpret_cast<void*>(&ServerModulePath), &info) == 0 || info.dli_fname == nullptr) {
    return {};
  }
  return info.dli_fname;
}

}  // namespace qv
