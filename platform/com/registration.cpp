/*
 * Builds the list of registry keys that describes a class, writes or deletes such a list in the
 * chosen hive, and runs a server library's own registration exports. The list is plain data:
 * ApplyRegistration and RemoveRegistration should be given the same one, with parent keys ahead of
 * their sub-keys, because removal walks it backwards. The module path enters only when values are
 * written, so building or removing a list does not need it.
 */
#include "platform/com/registration.h"

#include "platform/com/bstr.h"
#include "platform/core/library.h"
#include "platform/core/registry.h"

namespace qv {
namespace {

std::string ClassesPath(const std::string& path) { return "\\Software\\Classes\\" + path; }

HKEY HiveOf(TRegistrationScope scope) {
  return scope == TRegistrationScope::PerMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

std::string WithModule(std::string text, const std::string& modulePath) {
  static const std::string placeholder = "%MODULE%";
  // The search resumes behind the inserted path, so a path that itself contains the placeholder is
  // not expanded again and the loop ends.
  for (std::size_t at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + modulePath.size())) {
    text.replace(at, placeholder.size(), modulePath);
  }
  return text;
}

}  // namespace

std::vector<TRegistrationKey> ClassRegistrationKeys(const TClassRegistration& r) {
  const std::string clsid = GuidToString(r.clsid);
  const std::string classKey = "CLSID\\" + clsid;
  std::vector<TRegistrationKey> keys = {
      {r.progId, {{"", r.description}}},
      {r.progId + "\\CLSID", {{"", clsid}}},
      {r.versionIndependentProgId, {{"", r.description}}},
      {r.versionIndependentProgId + "\\CLSID", {{"", clsid}}},
      {r.versionIndependentProgId + "\\CurVer", {{"", r.progId}}},
      {classKey, {{"", r.description}}},
      {classKey + "\\ProgID", {{"", r.progId}}},
      {classKey + "\\VersionIndependentProgID", {{"", r.versionIndependentProgId}}},
      {classKey + "\\Programmable", {}},
  };
  // A threading model applies only to a server loaded into the caller's process, so a local server
  // gets none.
  if (r.localServer) {
    keys.push_back({classKey + "\\LocalServer32", {{"", "%MODULE%"}}});
  } else {
    keys.push_back(
        {classKey + "\\InprocServer32", {{"", "%MODULE%"}, {"ThreadingModel", r.threadingModel}}});
  }
  if (!r.typeLib.empty()) keys.push_back({classKey + "\\TypeLib", {{"", r.typeLib}}});
  return keys;
}

HRESULT ApplyRegistration(const std::vector<TRegistrationKey>& keys, TRegistrationScope scope,
                          const std::string& modulePath) {
  TRegistry reg;
  reg.SetRootKey(HiveOf(scope));
  for (const TRegistrationKey& key : keys) {
    // Stops at the first failure; the keys after it are not attempted.
    if (!reg.OpenKey(ClassesPath(key.path), true)) return SELFREG_E_CLASS;
    try {
      for (const auto& [name, text] : key.values) reg.WriteString(name, WithModule(text, modulePath));
    } catch (const ERegistryException&) {
      return SELFREG_E_CLASS;
    }
  }
  return S_OK;
}

HRESULT RemoveRegistration(const std::vector<TRegistrationKey>& keys, TRegistrationScope scope) {
  TRegistry reg;
  reg.SetRootKey(HiveOf(scope));
  // Unlike ApplyRegistration, removal carries on after a failure, so one key that cannot be
  // deleted does not keep the others.
  HRESULT result = S_OK;
  // Inner keys first. (Not a reversed view: clang cannot take those of libstdc++ 12.)
  for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
    const TRegistrationKey& key = *it;
    const std::string path = ClassesPath(key.path);
    // The existence test comes before the delete, so a key that went along with its parent or was
    // never written is no failure.
    if (key.removedWithRegistration && reg.KeyExists(path) && !reg.DeleteKey(path)) {
      result = SELFREG_E_CLASS;
    }
  }
  return result;
}

HRESULT RegisterServerLibrary(const std::string& path, TRegistrationScope scope, bool install) {
  const auto library = TLibrary::Load(path);
  if (!library) return HRESULT_MOD_NOT_FOUND;
  if (scope == TRegistrationScope::PerUser) {
    // DllInstall takes the direction as its first argument, while the per-machine case has a
    // separate export for each direction.
    auto* dllInstall = library->Bind<HRESULT(BOOL, LPCOLESTR)>("DllInstall");
    return dllInstall ? dllInstall(install ? 1 : 0, u"user") : CO_E_ERRORINDLL;
  }
  auto* call = library->Bind<HRESULT()>(install ? "DllRegisterServer" : "DllUnregisterServer");
  // The export's own result goes back unchanged; `library` stays in scope until the call has
  // returned, as the called code lives in it.
  return call ? call() : CO_E_ERRORINDLL;
}

}  // namespace qv
