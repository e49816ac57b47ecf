#pragma once
// Registration of classes: a small list of keys below the classes root, applied per machine
// (HKEY_LOCAL_MACHINE "Software\Classes") or per user (HKEY_CURRENT_USER "Software\Classes"),
// both seen through HKEY_CLASSES_ROOT. "%MODULE%" in a value stands for the server library's
// path. Removal deletes only the keys the list marks as its own, each with its sub-keys; keys
// that others share (the "CLSID" parent) are never listed and so stay.
#include <string>
#include <utility>
#include <vector>

#include "platform/com/guid.h"

namespace qv {

enum class TRegistrationScope { PerMachine, PerUser };

struct TRegistrationKey {
  std::string path;  // below the classes root, "\" between keys
  std::vector<std::pair<std::string, std::string>> values;  // name ("" the default) and text
  bool removedWithRegistration = true;
};

// The keys of one creatable class: the versioned ProgID, the version-independent one with its
// CurVer, and "CLSID\{...}" with ProgID, VersionIndependentProgID, Programmable, the server
// (InprocServer32 with the module and its ThreadingModel, or for a program of its own
// LocalServer32 with its command line) and TypeLib when one is named.
struct TClassRegistration {
  CLSID clsid;
  std::string progId;                    // "Vendor.Class.1"
  std::string versionIndependentProgId;  // "Vendor.Class"
  std::string description;
  std::string threadingModel = "Apartment";
  std::string typeLib;  // "{...}" or empty
  bool localServer = false;
};
std::vector<TRegistrationKey> ClassRegistrationKeys(const TClassRegistration& registration);

// SELFREG_E_CLASS when a key or value cannot be written (what was written stays).
HRESULT ApplyRegistration(const std::vector<TRegistrationKey>& keys, TRegistrationScope scope,
                          const std::string& modulePath);
// Keys already gone count as removed; SELFREG_E_CLASS when one cannot be deleted.
HRESULT RemoveRegistration(const std::vector<TRegistrationKey>& keys, TRegistrationScope scope);

// What a set-up step does with a server library: loads it and calls DllRegisterServer or
// DllUnregisterServer (per machine) or DllInstall with "user" (per user). HRESULT_MOD_NOT_FOUND
// when it does not load, CO_E_ERRORINDLL when it lacks the export.
HRESULT RegisterServerLibrary(const std::string& path, TRegistrationScope scope, bool install);

}  // namespace qv
