#pragma once
// Creating objects by class: the class's server is found under HKEY_CLASSES_ROOT
// "CLSID\{...}\InprocServer32" (its default value is the library's path; a stored ".dll" name is
// taken in its native form), loaded once with the platform's library loader and asked for the
// class factory through its export DllGetClassObject. Libraries stay loaded until
// CoFreeUnusedLibraries finds that their DllCanUnloadNow answers S_OK; at exit they stay.
//
// A class served by a program of its own ("CLSID\{...}\LocalServer32" holds its command line)
// is created by the local-server activator when CLSCTX_LOCAL_SERVER allows it and no in-process
// server is registered. The activator lives with the out-of-process half (remote/), which
// installs it; without one such a class answers REGDB_E_CLASSNOTREG. CoGetClassObject serves
// in-process servers only.
#include <string>
#include <string_view>

#include "platform/com/unknown.h"

namespace qv {

enum CLSCTX : DWORD {
  CLSCTX_INPROC_SERVER = 0x1,
  CLSCTX_INPROC_HANDLER = 0x2,
  CLSCTX_LOCAL_SERVER = 0x4,
  CLSCTX_REMOTE_SERVER = 0x10,
  CLSCTX_SERVER = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER,
  CLSCTX_ALL = CLSCTX_SERVER | CLSCTX_INPROC_HANDLER,
};

// CO_E_NOTINITIALIZED outside an apartment; REGDB_E_CLASSNOTREG for an unknown class or one
// without an in-process server; HRESULT_MOD_NOT_FOUND when the library does not load;
// CO_E_ERRORINDLL when it lacks DllGetClassObject.
HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* serverInfo, REFIID riid,
                         void** object);
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid,
                         void** object);

// The class of a ProgID: "<ProgID>\CurVer" names the current version's ProgID when there is
// one, whose "CLSID" is taken; otherwise the ProgID's own "CLSID". A text in braces is read
// as the class id itself. CO_E_CLASSSTRING when nothing is registered.
HRESULT CLSIDFromProgID(std::string_view progId, CLSID* clsid);

// Creates an object of `clsid` in the local server that `commandLine` starts.
using TLocalServerActivator = HRESULT (*)(REFCLSID clsid, const std::string& commandLine,
                                          REFIID riid, void** object);
void SetLocalServerActivator(TLocalServerActivator activator);

// Unloads every loaded server library whose DllCanUnloadNow answers S_OK.
void CoFreeUnusedLibraries();

}  // namespace qv
