/*
 * Turns a class id into an object by reading its server's path from the registry, loading that
 * library and asking it for a class factory. CoCreateInstance goes through CoGetClassObject first
 * and turns to the installed local-server activator only when the answer is REGDB_E_CLASSNOTREG.
 * Loaded libraries sit in one table, which the class object lookup and CoFreeUnusedLibraries share
 * under one lock. A thread must have entered an apartment before it asks for a class object or an
 * object; resolving a ProgID needs none.
 */
#include "platform/com/activation.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

#include "platform/com/apartment.h"
#include "platform/core/diagnostics.h"
#include "platform/core/library.h"
#include "platform/core/paths.h"
#include "platform/core/registry.h"

namespace qv {
namespace {

using TDllGetClassObject = HRESULT(REFCLSID, REFIID, void**);
using TDllCanUnloadNow = HRESULT();

// Both pointers lead into the library's code, so they hold only as long as `library` does.
// canUnloadNow may be null, getClassObject is not null once the entry is in the table.
struct TServerLibrary {
  std::unique_ptr<TLibrary> library;
  TDllGetClassObject* getClassObject = nullptr;
  TDllCanUnloadNow* canUnloadNow = nullptr;
};

// The mutex is recursive because a server's DllGetClassObject runs under it and may create further
// objects on the same thread, which leads back to this table.
struct TServerLibraries {
  // Held while a library is asked for a class object, so it cannot be unloaded meanwhile.
  std::recursive_mutex lock;
  std::map<std::string, TServerLibrary> byPath;
};

std::atomic<TLocalServerActivator> localServerActivator = nullptr;

TServerLibraries& ServerLibraries() {
  // Never destroyed: objects of a server library that statics still hold at exit are released
  // after this table would go, and must not find their library unloaded.
  static auto* libraries = new TServerLibraries;
  return *libraries;
}

// A missing key and a value that cannot be read both give an empty text, which the callers take as
// "not registered".
std::string ReadClassesValue(const std::string& key, const std::string& name) {
  TRegistry reg;
  reg.SetRootKey(HKEY_CLASSES_ROOT);
  if (!reg.OpenKeyReadOnly("\\" + key)) return {};
  try {
    return reg.ReadString(name);
  } catch (const ERegistryException&) {
    return {};
  }
}

HRESULT ClassObjectOfLibrary(const std::string& path, REFCLSID clsid, REFIID riid, void** object) {
  auto& libraries = ServerLibraries();
  std::lock_guard guard(libraries.lock);
  auto found = libraries.byPath.find(path);
  if (found == libraries.byPath.end()) {
    std::string error;
    auto library = TLibrary::Load(path, &error);
    if (!library) {
      PlatformLog(LogError, "cannot load the server library \"" + path + "\": " + error);
      return HRESULT_MOD_NOT_FOUND;
    }
    TServerLibrary server;
    server.getClassObject = library->Bind<TDllGetClassObject>("DllGetClassObject");
    server.canUnloadNow = library->Bind<TDllCanUnloadNow>("DllCanUnloadNow");
    // Nothing is in the table yet, so the local owner drops the library here and a later call
    // loads it afresh.
    if (server.getClassObject == nullptr) return CO_E_ERRORINDLL;
    server.library = std::move(library);
    found = libraries.byPath.emplace(path, std::move(server)).first;
  }
  return found->second.getClassObject(clsid, riid, object);
}

}  // namespace

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void*, REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (!IsComInitialized()) return CO_E_NOTINITIALIZED;
  if (!(context & CLSCTX_SERVER)) return E_INVALIDARG;
  const std::string path =
      ReadClassesValue("CLSID\\" + GuidToString(clsid) + "\\InprocServer32", "");
  // CLSCTX_LOCAL_SERVER alone (0x4) passes the check above but ends here even if an in-process
  // server is registered. CoCreateInstance relies on this very code to try the activator.
  if (path.empty() || !(context & CLSCTX_INPROC_SERVER)) return REGDB_E_CLASSNOTREG;
  return ClassObjectOfLibrary(NativeFileName(path), clsid, riid, object);
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid,
                         void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (!IsComInitialized()) return CO_E_NOTINITIALIZED;
  if (clsid == CLSID_StdGlobalInterfaceTable) {
    return GlobalInterfaceTable()->QueryInterface(riid, object);
  }
  IClassFactory* factory = nullptr;
  const HRESULT hr = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory,
                                      reinterpret_cast<void**>(&factory));
  if (hr == REGDB_E_CLASSNOTREG && (context & CLSCTX_LOCAL_SERVER)) {
    // One copy serves both the null test and the call, so SetLocalServerActivator on another
    // thread cannot change the pointer between them.
    const TLocalServerActivator activator = localServerActivator;
    const std::string command =
        ReadClassesValue("CLSID\\" + GuidToString(clsid) + "\\LocalServer32", "");
    if (activator != nullptr && !command.empty()) {
      if (outer != nullptr) return CLASS_E_NOAGGREGATION;
      return activator(clsid, command, riid, object);
    }
  }
  // REGDB_E_CLASSNOTREG also arrives here when there is no activator or no command line; there is
  // no factory to use or release then.
  if (FAILED(hr)) return hr;
  const HRESULT created = factory->CreateInstance(outer, riid, object);
  factory->Release();
  return created;
}

HRESULT CLSIDFromProgID(std::string_view progId, CLSID* clsid) {
  if (clsid == nullptr) return E_INVALIDARG;
  *clsid = GUID_NULL;
  if (!progId.empty() && progId.front() == '{') {
    return IIDFromString(progId, clsid) == S_OK ? S_OK : CO_E_CLASSSTRING;
  }
  if (progId.empty()) return CO_E_CLASSSTRING;
  std::string name(progId);
  // With "App.Doc\CurVer" holding "App.Doc.2", the id comes from "App.Doc.2\CLSID"; if that is
  // empty, "App.Doc\CLSID" is still tried.
  const std::string current = ReadClassesValue(name + "\\CurVer", "");
  std::string text = current.empty() ? std::string() : ReadClassesValue(current + "\\CLSID", "");
  if (text.empty()) text = ReadClassesValue(name + "\\CLSID", "");
  return IIDFromString(text, clsid) == S_OK ? S_OK : CO_E_CLASSSTRING;
}

void SetLocalServerActivator(TLocalServerActivator activator) { localServerActivator = activator; }

void CoFreeUnusedLibraries() {
  auto& libraries = ServerLibraries();
  std::lock_guard guard(libraries.lock);
  for (auto it = libraries.byPath.begin(); it != libraries.byPath.end();) {
    // A library without DllCanUnloadNow cannot say that it is idle and stays loaded. Erasing the
    // entry destroys its owner, and erase returns the next entry so that the loop can go on.
    const bool unload = it->second.canUnloadNow != nullptr && it->second.canUnloadNow() == S_OK;
    it = unload ? libraries.byPath.erase(it) : std::next(it);
  }
}

}  // namespace qv
