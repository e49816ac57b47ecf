#pragma once
// The server half of an in-process server library: its creatable classes in one table, a class
// factory per class, and the bodies of the exports the platform asks for. A server library
// lists its classes and states its exports once:
//
//   const qv::TServerClass classes[] = {{{clsid, "Vendor.Thing.1", "Vendor.Thing", "Thing Class"},
//                                        &qv::CreateServerObject<TThing>}};
//   QV_COM_SERVER_EXPORTS(classes)
//
// DllCanUnloadNow answers S_OK while no object of the module and no server lock is alive.
// DllRegisterServer and DllUnregisterServer register per machine; DllInstall with the command
// line "user" per user. Factories refuse aggregation (CLASS_E_NOAGGREGATION): no caller here
// aggregates.
#include <span>
#include <string>

#include "platform/com/registration.h"
#include "platform/com/unknown.h"

namespace qv {

struct TServerClass {
  TClassRegistration registration;
  HRESULT (*create)(REFIID riid, void** object);
};

template <class TObject>
HRESULT CreateServerObject(REFIID riid, void** object) {
  auto* made = new TObject;
  made->AddRef();
  const HRESULT hr = made->QueryInterface(riid, object);
  made->Release();
  return hr;
}

HRESULT ServerGetClassObject(std::span<const TServerClass> classes, REFCLSID clsid, REFIID riid,
                             void** object);
HRESULT ServerCanUnloadNow();
HRESULT ServerRegister(std::span<const TServerClass> classes, TRegistrationScope scope,
                       bool install);
// The classes' keys with `server` as the in-process library or, for a local server, as the
// LocalServer32 command line.
HRESULT RegisterServerClasses(std::span<const TServerClass> classes, TRegistrationScope scope,
                              bool install, const std::string& server, bool localServer);
// DllInstall: "user" (any case) registers per user, anything else per machine.
HRESULT ServerInstall(std::span<const TServerClass> classes, BOOL install, const char16_t* command);
// The path of the module this code is linked into.
std::string ServerModulePath();

}  // namespace qv

#define QV_COM_EXPORT extern "C" __attribute__((visibility("default")))

#define QV_COM_SERVER_EXPORTS(classes)                                                     \
  QV_COM_EXPORT qv::HRESULT DllGetClassObject(const qv::CLSID& clsid, const qv::IID& riid, \
                                              void** object) {                             \
    return qv::ServerGetClassObject(classes, clsid, riid, object);                         \
  }                                                                                        \
  QV_COM_EXPORT qv::HRESULT DllCanUnloadNow() { return qv::ServerCanUnloadNow(); }         \
  QV_COM_EXPORT qv::HRESULT DllRegisterServer() {                                          \
    return qv::ServerRegister(classes, qv::TRegistrationScope::PerMachine, true);          \
  }                                                                                        \
  QV_COM_EXPORT qv::HRESULT DllUnregisterServer() {                                        \
    return qv::ServerRegister(classes, qv::TRegistrationScope::PerMachine, false);         \
  }                                                                                        \
  QV_COM_EXPORT qv::HRESULT DllInstall(qv::BOOL install, const char16_t* command) {        \
    return qv::ServerInstall(classes, install, command);                                   \
  }
