#pragma once
// Apartments, the global interface table and the process's call security.
//
// An apartment is a per-thread count of initialisations with the mode of the first: further
// calls in that mode answer S_FALSE, in the other mode RPC_E_CHANGED_MODE (and count nothing);
// each success is matched by one CoUninitialize. Objects are created only on threads that
// initialised (CO_E_NOTINITIALIZED otherwise).
//
// There is no marshalling between apartments: an interface pointer is the object itself on
// every thread, and a call runs on the calling thread whatever the object's threading model.
// Objects and their callers keep to the threads they are meant for, or lock for themselves.
// Events can be delivered on the main thread's message loop instead (see events.h); for that
// the main thread's apartment owns a message window from its first initialisation to its last
// CoUninitialize.
//
// Each module that links this library (a program, a server library) keeps its own apartments,
// interface table and loaded servers, and its own copy of the platform's message queues;
// modules meet only through interfaces and the server exports, and texts, arrays and values are
// plain heap blocks any module may free. So main-thread delivery is for the program's own code:
// a server library that must post to the program's windows does it through the program's
// exported QvPostMessage, as recorder plug-ins do.
#include <functional>
#include <optional>

#include "platform/com/unknown.h"

namespace qv {

enum COINIT : DWORD {
  COINIT_MULTITHREADED = 0x0,
  COINIT_APARTMENTTHREADED = 0x2,
  COINIT_DISABLE_OLE1DDE = 0x4,
  COINIT_SPEED_OVER_MEMORY = 0x8,
};

HRESULT CoInitializeEx(void* reserved, DWORD flags);
// Single-threaded, as CoInitializeEx with COINIT_APARTMENTTHREADED.
HRESULT CoInitialize(void* reserved);
void CoUninitialize();
// The calling thread is in an apartment.
bool IsComInitialized();

// The main thread is in an apartment, so work can be queued for it.
bool IsMainApartmentOpen();
// Queues `work` for the main thread's apartment window; false when the main thread is not in
// an apartment. Work still queued at its last CoUninitialize is dropped.
bool PostToMainApartment(std::function<void()> work);

// The process's call security is only recorded: nothing here checks callers. The first call
// answers S_OK, later ones RPC_E_TOO_LATE as on the platform.
constexpr DWORD RPC_C_AUTHN_LEVEL_NONE = 1;
constexpr DWORD RPC_C_IMP_LEVEL_IDENTIFY = 2;
constexpr DWORD EOAC_NONE = 0;
HRESULT CoInitializeSecurity(void* securityDescriptor, LONG authServices, void* authServiceList,
                             void* reserved1, DWORD authnLevel, DWORD impLevel, void* authList,
                             DWORD capabilities, void* reserved3);
struct TComSecurity {
  LONG authServices;
  DWORD authnLevel;
  DWORD impLevel;
  DWORD capabilities;
};
std::optional<TComSecurity> RecordedComSecurity();

// The standard table that hands an interface from one thread to another by a cookie; created
// as CLSID_StdGlobalInterfaceTable with CoCreateInstance. Registering adds a reference,
// revoking releases it; getting answers the object's interface (no proxy, see above).
class IGlobalInterfaceTable : public IUnknown {
public:
  static constexpr IID iid = Guid("{00000146-0000-0000-C000-000000000046}");
  using TBase = IUnknown;

  virtual HRESULT RegisterInterfaceInGlobal(IUnknown* object, REFIID riid, DWORD* cookie) = 0;
  virtual HRESULT RevokeInterfaceFromGlobal(DWORD cookie) = 0;
  virtual HRESULT GetInterfaceFromGlobal(DWORD cookie, REFIID riid, void** object) = 0;
};
constexpr CLSID CLSID_StdGlobalInterfaceTable = Guid("{00000323-0000-0000-C000-000000000046}");
constexpr IID IID_IGlobalInterfaceTable = IGlobalInterfaceTable::iid;

// The one table of this module (what CoCreateInstance hands out for its class id).
IGlobalInterfaceTable* GlobalInterfaceTable();

}  // namespace qv
