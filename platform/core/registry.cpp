/*
 * Offers a registry on top of hive files, one for the machine and one for the user. A TRegistry
 * holds no open handle, just a root, a current path and a read-only flag; each call finds the key
 * anew through Locate and Hive. Reads go through VisitKey and copy out what they need, and writes
 * go through ChangeHive, which saves when the change reports one. HKEY_CLASSES_ROOT has no file of
 * its own: it is a view of Software\Classes in both hives, the user's first.
 */
#include "platform/core/registry.h"

#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>

#include "platform/core/diagnostics.h"
#include "platform/core/paths.h"
#include "platform/core/registry_hive_file.h"
#include "platform/core/registry_tree.h"

namespace qv {
namespace {

// For a missing value where no empty result could stand for it; ReadInteger, and ReadBool through
// it, raise this one.
ERegistryException GetFailed(std::string_view name) {
  return ERegistryException("Failed to get data for '" + std::string(name) + "'");
}

ERegistryException SetFailed(std::string_view name) {
  return ERegistryException("Failed to set data for '" + std::string(name) + "'");
}

ERegistryException InvalidType(std::string_view name) {
  return ERegistryException("Invalid data type for '" + std::string(name) + "'");
}

// Names end up on one line of the hive file.
bool ValidName(std::string_view name) {
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 0x20) return false;
  }
  return true;
}

const char* HiveName(HKEY hive) {
  return hive == HKEY_LOCAL_MACHINE ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

// The folder is looked up on each call, so a changed environment variable takes effect at the next
// access. With the folder /tmp/reg the user's hive is /tmp/reg/HKEY_CURRENT_USER.reg. Null when
// there is no folder, which callers must check.
TRegHiveFile* Hive(HKEY hive) {
  const std::string root = RegistryRootFolder();
  if (root.empty()) {
    PlatformLog(LogError,
                "no registry folder: neither QUORVANE_REGISTRY_ROOT nor a home folder is set");
    return nullptr;
  }
  const std::string name = HiveName(hive);
  return &HiveFileAt(root + "/" + name + ".reg", name);
}

// Hooks that make writes to a hive fail on demand, shared by the whole process; the lock guards
// the map.
struct TWriteFaults {
  std::mutex lock;
  std::map<HKEY, TRegistryWriteFault> hooks;
};

TWriteFaults& WriteFaults() {
  static TWriteFaults faults;
  return faults;
}

bool WriteFails(HKEY hive, const std::vector<std::string>& path) {
  TRegistryWriteFault hook;
  {
    auto& faults = WriteFaults();
    std::lock_guard guard(faults.lock);
    const auto found = faults.hooks.find(hive);
    if (found == faults.hooks.end()) return false;
    // Copied so that the hook runs after the lock is released: a hook that itself calls
    // SetRegistryWriteFault would otherwise block on it.
    hook = found->second;
  }
  std::string keyPath;
  // The hook sees the path inside the hive without the hive's name, such as
  // "Software\Classes\.abc" for a key reached through the classes view.
  for (const std::string& step : path) keyPath += (keyPath.empty() ? "" : "\\") + step;
  return hook(keyPath);
}

// A key of a hive file: the hive and the path below it.
struct TRegLocation {
  HKEY hive;
  std::vector<std::string> path;
};

// Maps a path of the classes view into one hive: ".abc" becomes Software, Classes, .abc.
TRegLocation ClassesKey(HKEY hive, const std::vector<std::string>& path) {
  TRegLocation location{hive, {"Software", "Classes"}};
  location.path.insert(location.path.end(), path.begin(), path.end());
  return location;
}

bool KeyIn(const TRegLocation& location) {
  bool exists = false;
  if (TRegHiveFile* hive = Hive(location.hive)) {
    hive->Read([&](const TRegKey& root) { exists = root.Find(location.path) != nullptr; });
  }
  return exists;
}

// Where a key of the view lives: the user's classes when the key exists there, else the
// machine's; other roots are their own hive.
TRegLocation Locate(HKEY rootKey, const std::vector<std::string>& path) {
  if (rootKey != HKEY_CLASSES_ROOT) return {rootKey, path};
  TRegLocation user = ClassesKey(HKEY_CURRENT_USER, path);
  // A key that exists in neither hive is placed in the machine's, so that is where OpenKey creates
  // a new class key.
  return KeyIn(user) ? user : ClassesKey(HKEY_LOCAL_MACHINE, path);
}

// Runs `visit` on the key at `path` when it exists.
void VisitKey(HKEY rootKey, const std::vector<std::string>& path,
              const std::function<void(const TRegKey&)>& visit) {
  // When the hive or the key is missing, `visit` does not run, and callers keep the start values
  // of their results; those must already mean "nothing found".
  const TRegLocation location = Locate(rootKey, path);
  if (TRegHiveFile* hive = Hive(location.hive)) {
    hive->Read([&](const TRegKey& root) {
      if (const TRegKey* key = root.Find(location.path)) visit(*key);
    });
  }
}

// The sub-key names of the key at `path`; the view unites the user's and the machine's.
std::vector<std::string> SubKeyNames(HKEY rootKey, const std::vector<std::string>& path) {
  std::map<std::string, std::string> names;  // by folded name: sorted, each once
  const auto collect = [&](const TRegKey& key) {
    // emplace keeps the first entry, so for a name in both hives the user's spelling wins, because
    // that hive is visited first.
    for (const auto& [folded, sub] : key.subKeys) names.emplace(folded, sub->name);
  };
  if (rootKey == HKEY_CLASSES_ROOT) {
    for (const HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
      const TRegLocation location = ClassesKey(hive, path);
      VisitKey(location.hive, location.path, collect);
    }
  } else {
    VisitKey(rootKey, path, collect);
  }
  std::vector<std::string> result;
  for (auto& [folded, name] : names) result.push_back(std::move(name));
  return result;
}

// Runs `change` on the hive's content and saves when it reports a change. False when the hive
// could not be read or saved, or its write fault fails the change of `keyPath`.
bool ChangeHive(HKEY hive, const std::vector<std::string>& keyPath,
                const std::function<bool(TRegKey&)>& change) {
  // Asked before the hive is touched, so a failure made by the hook leaves its content as it was.
  if (WriteFails(hive, keyPath)) return false;
  TRegHiveFile* file = Hive(hive);
  return file != nullptr && file->Modify(change);
}

// Runs `change` on the key at `path` and saves when it reports a change. False when the key
// does not exist or the change failed.
bool ChangeKey(HKEY rootKey, const std::vector<std::string>& path,
               const std::function<bool(TRegKey&)>& change) {
  const TRegLocation location = Locate(rootKey, path);
  // Kept apart from the result of the change: a key that exists but needs no change is a success,
  // a missing key is not.
  bool found = false;
  const bool done = ChangeHive(location.hive, location.path, [&](TRegKey& root) {
    TRegKey* key = root.Find(location.path);
    found = key != nullptr;
    return found && change(*key);
  });
  return done && found;
}

// "a", zero, "b", zero, zero gives a and b. The last text may lack its closing zero; an empty text
// ends the list, whatever follows it.
std::vector<std::string> SplitMultiString(const std::string& data) {
  std::vector<std::string> texts;
  for (std::size_t pos = 0; pos < data.size();) {
    std::size_t end = data.find('\0', pos);
    if (end == std::string::npos) end = data.size();
    if (end == pos) break;  // the closing empty text
    texts.push_back(data.substr(pos, end - pos));
    pos = end + 1;
  }
  return texts;
}

TRegDataType DataTypeOf(std::uint32_t type) {
  switch (type) {
    case REG_SZ: return rdString;
    case REG_EXPAND_SZ: return rdExpandString;
    case REG_DWORD: return rdInteger;
    case REG_BINARY: return rdBinary;
    case REG_MULTI_SZ: return rdMultiString;
    default: return rdUnknown;
  }
}

}  // namespace

// `exists` tells a missing value from one that is there but holds no bytes.
struct TRegistry::Value {
  bool exists = false;
  std::uint32_t type = REG_NONE;
  std::string data;
};

void SetRegistryWriteFault(HKEY hive, TRegistryWriteFault fault) {
  auto& faults = WriteFaults();
  std::lock_guard guard(faults.lock);
  // An empty hook removes the one set before.
  if (fault) {
    faults.hooks[hive] = std::move(fault);
  } else {
    faults.hooks.erase(hive);
  }
}

// The environment variable goes before the user's config folder. Trailing slashes are dropped, but
// a lone "/" stays. The result is empty when neither is known, which Hive reports.
std::string RegistryRootFolder() {
  if (const char* root = std::getenv("QUORVANE_REGISTRY_ROOT"); root != nullptr && *root != '\0') {
    std::string folder = root;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
  }
  const std::string config = GetUserConfigFolder();
  return config.empty() ? std::string() : config + "/quorvane/registry";
}

void TRegistry::SetRootKey(HKEY rootKey) {
  rootKey_ = rootKey;
  // The current path belongs to the old root, so it is dropped along with the read-only flag.
  CloseKey();
}

std::string TRegistry::CurrentPath() const {
  std::string path;
  for (const std::string& step : currentPath_) path += (path.empty() ? "" : "\\") + step;
  return path;
}

// A leading backslash starts at the root, anything else below the current key. With
// Software\Quorvane open, "Tabs" gives Software\Quorvane\Tabs and "\Software" gives Software.
// Empty steps from doubled or trailing backslashes are dropped, and an empty key is the current
// one.
std::vector<std::string> TRegistry::Resolve(std::string_view key) const {
  std::vector<std::string> path;
  if (key.empty() || key.front() != '\\') path = currentPath_;
  while (!key.empty()) {
    const std::size_t cut = key.find('\\');
    const std::string_view step = key.substr(0, cut);
    if (!step.empty()) path.emplace_back(step);
    key.remove_prefix(cut == std::string_view::npos ? key.size() : cut + 1);
  }
  return path;
}

// The new path is taken over only at the end, so a failed call leaves the current key and its
// read-only state as they were.
bool TRegistry::OpenKey(std::string_view key, bool canCreate) {
  std::vector<std::string> path = Resolve(key);
  if (canCreate) {
    // Every step is checked before the first is created, so a bad name deep in the path leaves no
    // keys behind.
    for (const std::string& step : path) {
      if (!ValidName(step)) return false;
    }
    // Creation starts at the hive, which always exists.
    const TRegLocation location = Locate(rootKey_, path);
    const bool created = ChangeHive(location.hive, location.path, [&](TRegKey& root) {
      bool added = false;
      TRegKey* at = &root;
      for (const std::string& step : location.path) {
        // Looked up before AddSubKey, since afterwards the step exists either way. When nothing
        // was added the change reports false, and opening an existing key does not save the hive.
        added = added || at->FindSubKey(step) == nullptr;
        at = &at->AddSubKey(step);
      }
      return added;
    });
    if (!created) return false;
  } else if (!KeyExists(key)) {
    return false;
  }
  currentPath_ = std::move(path);
  readOnly_ = false;
  return true;
}

bool TRegistry::OpenKeyReadOnly(std::string_view key) {
  if (!OpenKey(key, false)) return false;
  // Set after OpenKey, which clears the flag on success.
  readOnly_ = true;
  return true;
}

void TRegistry::CloseKey() {
  // An empty path stands for the root, so relative keys start there again.
  currentPath_.clear();
  readOnly_ = false;
}

bool TRegistry::KeyExists(std::string_view key) const {
  bool exists = false;
  VisitKey(rootKey_, Resolve(key), [&](const TRegKey&) { exists = true; });
  return exists;
}

bool TRegistry::DeleteKey(std::string_view key) {
  const std::vector<std::string> path = Resolve(key);
  // An empty path is the root itself, which cannot be removed. The read-only flag of the current
  // key also bars keys given from the root.
  if (path.empty() || readOnly_) return false;
  const TRegLocation location = Locate(rootKey_, path);
  std::vector<std::string> parentPath = location.path;
  // Removal happens in the parent's list of sub-keys, so the entry goes together with everything
  // below it. The path in the hive has at least one step here, which pop_back needs.
  parentPath.pop_back();
  bool removed = false;
  ChangeHive(location.hive, location.path, [&](TRegKey& root) {
    TRegKey* parent = root.Find(parentPath);
    removed = parent != nullptr && parent->subKeys.erase(FoldRegistryName(path.back())) > 0;
    return removed;
  });
  return removed;
}

std::vector<std::string> TRegistry::GetKeyNames() const {
  return SubKeyNames(rootKey_, currentPath_);
}

std::vector<std::string> TRegistry::GetValueNames() const {
  std::vector<std::string> names;
  VisitKey(rootKey_, currentPath_, [&](const TRegKey& key) {
    // The names come as they were written; the folded form serves for finding them.
    for (const auto& [folded, value] : key.values) names.push_back(value.name);
  });
  return names;
}

TRegistry::Value TRegistry::ReadValue(std::string_view name) const {
  Value result;
  VisitKey(rootKey_, currentPath_, [&](const TRegKey& key) {
    if (const TRegValue* value = key.FindValue(name)) result = {true, value->type, value->data};
  });
  return result;
}

// Every typed Write function ends here. Throws when the key is open read-only, the name holds a
// control character, the key does not exist, or the hive cannot be changed.
void TRegistry::WriteValue(std::string_view name, std::uint32_t type, std::string data) {
  if (readOnly_ || !ValidName(name)) throw SetFailed(name);
  const bool written = ChangeKey(rootKey_, currentPath_, [&](TRegKey& key) {
    const TRegValue* old = key.FindValue(name);
    // An equal value reports no change, so the hive is not saved again, and the call still
    // succeeds because the key was found. `data` must not be moved before this comparison.
    if (old != nullptr && old->type == type && old->data == data) return false;
    key.SetValue(name, type, std::move(data));
    return true;
  });
  if (!written) throw SetFailed(name);
}

bool TRegistry::ValueExists(std::string_view name) const { return ReadValue(name).exists; }

TRegDataType TRegistry::GetDataType(std::string_view name) const {
  const Value value = ReadValue(name);
  return value.exists ? DataTypeOf(value.type) : rdUnknown;
}

bool TRegistry::DeleteValue(std::string_view name) {
  if (readOnly_) return false;
  bool removed = false;
  ChangeKey(rootKey_, currentPath_, [&](TRegKey& key) {
    // Values are filed under their folded names, so the name has to be folded before it is erased.
    removed = key.values.erase(FoldRegistryName(name)) > 0;
    return removed;
  });
  return removed;
}

// A missing value reads as an empty text, while one of another type throws. The result ends at the
// first zero byte, if there is one, and variables in a REG_EXPAND_SZ are returned unexpanded.
std::string TRegistry::ReadString(std::string_view name) const {
  const Value value = ReadValue(name);
  if (!value.exists) return {};
  if (value.type != REG_SZ && value.type != REG_EXPAND_SZ) throw InvalidType(name);
  return value.data.substr(0, value.data.find('\0'));
}

void TRegistry::WriteString(std::string_view name, std::string_view value) {
  WriteValue(name, REG_SZ, std::string(value));
}

std::int32_t TRegistry::ReadInteger(std::string_view name) const {
  const Value value = ReadValue(name);
  if (!value.exists) throw GetFailed(name);
  if (value.type != REG_DWORD || value.data.size() != 4) throw InvalidType(name);
  std::uint32_t bits = 0;
  // Put together from the highest byte, which is stored last: 2a 00 00 00 gives 42, and four bytes
  // ff give -1. The size was checked above, so index 3 exists.
  for (int i = 3; i >= 0; --i) {
    bits = (bits << 8) | static_cast<unsigned char>(value.data[static_cast<std::size_t>(i)]);
  }
  return static_cast<std::int32_t>(bits);
}

void TRegistry::WriteInteger(std::string_view name, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  std::string data;
  // Lowest byte first, as ReadInteger and the hive file's dword form expect: 42 becomes 2a 00 00
  // 00.
  for (int shift = 0; shift < 32; shift += 8) data += static_cast<char>(bits >> shift);
  WriteValue(name, REG_DWORD, std::move(data));
}

// Any number but 0 counts as true. A missing value throws, as in ReadInteger, so callers with a
// default must ask ValueExists first.
bool TRegistry::ReadBool(std::string_view name) const { return ReadInteger(name) != 0; }

void TRegistry::WriteBool(std::string_view name, bool value) { WriteInteger(name, value ? 1 : 0); }

std::vector<std::uint8_t> TRegistry::ReadBinaryData(std::string_view name) const {
  const Value value = ReadValue(name);
  if (!value.exists) return {};
  // Types that DataTypeOf does not know are handed out as raw bytes too; the known ones other than
  // binary are refused.
  if (value.type != REG_BINARY && DataTypeOf(value.type) != rdUnknown) throw InvalidType(name);
  return {value.data.begin(), value.data.end()};
}

void TRegistry::WriteBinaryData(std::string_view name, std::span<const std::uint8_t> data) {
  WriteValue(name, REG_BINARY, std::string(data.begin(), data.end()));
}

std::vector<std::string> TRegistry::ReadMultiString(std::string_view name) const {
  const Value value = ReadValue(name);
  if (!value.exists) return {};
  if (value.type != REG_MULTI_SZ) throw InvalidType(name);
  return SplitMultiString(value.data);
}

void TRegistry::WriteMultiString(std::string_view name, const std::vector<std::string>& values) {
  std::string data;
  for (const std::string& text : values) {
    // An empty text would read back as the end of the list, and a zero byte inside a text would
    // split it in two. The exception comes before anything is written.
    if (text.empty() || text.find('\0') != std::string::npos) throw SetFailed(name);
    data += text + '\0';
  }
  // Closes the list: "a" and "bc" are stored as six bytes, a 0 b c 0 0, and an empty list as a
  // single zero.
  data += '\0';
  WriteValue(name, REG_MULTI_SZ, std::move(data));
}

}  // namespace qv
