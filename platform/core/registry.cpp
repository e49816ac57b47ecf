#include "platform/core/registry.h"

#include <cstdlib>
#include <functional>

#include "platform/core/diagnostics.h"
#include "platform/core/paths.h"
#include "platform/core/registry_hive_file.h"
#include "platform/core/registry_tree.h"

namespace qv {
namespace {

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

TRegHiveFile* Hive(HKEY rootKey) {
  const std::string root = RegistryRootFolder();
  if (root.empty()) {
    PlatformLog(LogError,
                "no registry folder: neither QUORVANE_REGISTRY_ROOT nor a home folder is set");
    return nullptr;
  }
  const std::string name =
      rootKey == HKEY_LOCAL_MACHINE ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
  return &HiveFileAt(root + "/" + name + ".reg", name);
}

// Runs `visit` on the key at `path` when it exists.
void VisitKey(HKEY rootKey, const std::vector<std::string>& path,
              const std::function<void(const TRegKey&)>& visit) {
  if (TRegHiveFile* hive = Hive(rootKey)) {
    hive->Read([&](const TRegKey& root) {
      if (const TRegKey* key = root.Find(path)) visit(*key);
    });
  }
}

// Runs `change` on the key at `path` and saves when it reports a change. False when the key
// does not exist or the hive could not be read or saved.
bool ChangeKey(HKEY rootKey, const std::vector<std::string>& path,
               const std::function<bool(TRegKey&)>& change) {
  TRegHiveFile* hive = Hive(rootKey);
  bool found = false;
  const bool done = hive != nullptr && hive->Modify([&](TRegKey& root) {
    TRegKey* key = root.Find(path);
    found = key != nullptr;
    return found && change(*key);
  });
  return done && found;
}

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

struct TRegistry::Value {
  bool exists = false;
  std::uint32_t type = REG_NONE;
  std::string data;
};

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
  CloseKey();
}

std::string TRegistry::CurrentPath() const {
  std::string path;
  for (const std::string& step : currentPath_) path += (path.empty() ? "" : "\\") + step;
  return path;
}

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

bool TRegistry::OpenKey(std::string_view key, bool canCreate) {
  std::vector<std::string> path = Resolve(key);
  if (canCreate) {
    for (const std::string& step : path) {
      if (!ValidName(step)) return false;
    }
    // Creation starts at the hive, which always exists.
    const bool created = ChangeKey(rootKey_, {}, [&](TRegKey& root) {
      bool added = false;
      TRegKey* at = &root;
      for (const std::string& step : path) {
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
  readOnly_ = true;
  return true;
}

void TRegistry::CloseKey() {
  currentPath_.clear();
  readOnly_ = false;
}

bool TRegistry::KeyExists(std::string_view key) const {
  bool exists = false;
  VisitKey(rootKey_, Resolve(key), [&](const TRegKey&) { exists = true; });
  return exists;
}

bool TRegistry::DeleteKey(std::string_view key) {
  std::vector<std::string> path = Resolve(key);
  if (path.empty() || readOnly_) return false;
  const std::string last = std::move(path.back());
  path.pop_back();
  bool removed = false;
  ChangeKey(rootKey_, path, [&](TRegKey& parent) {
    removed = parent.subKeys.erase(FoldRegistryName(last)) > 0;
    return removed;
  });
  return removed;
}

std::vector<std::string> TRegistry::GetKeyNames() const {
  std::vector<std::string> names;
  VisitKey(rootKey_, currentPath_, [&](const TRegKey& key) {
    for (const auto& [folded, sub] : key.subKeys) names.push_back(sub->name);
  });
  return names;
}

std::vector<std::string> TRegistry::GetValueNames() const {
  std::vector<std::string> names;
  VisitKey(rootKey_, currentPath_, [&](const TRegKey& key) {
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

void TRegistry::WriteValue(std::string_view name, std::uint32_t type, std::string data) {
  if (readOnly_ || !ValidName(name)) throw SetFailed(name);
  const bool written = ChangeKey(rootKey_, currentPath_, [&](TRegKey& key) {
    const TRegValue* old = key.FindValue(name);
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
    removed = key.values.erase(FoldRegistryName(name)) > 0;
    return removed;
  });
  return removed;
}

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
  for (int i = 3; i >= 0; --i) {
    bits = (bits << 8) | static_cast<unsigned char>(value.data[static_cast<std::size_t>(i)]);
  }
  return static_cast<std::int32_t>(bits);
}

void TRegistry::WriteInteger(std::string_view name, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  std::string data;
  for (int shift = 0; shift < 32; shift += 8) data += static_cast<char>(bits >> shift);
  WriteValue(name, REG_DWORD, std::move(data));
}

bool TRegistry::ReadBool(std::string_view name) const { return ReadInteger(name) != 0; }

void TRegistry::WriteBool(std::string_view name, bool value) { WriteInteger(name, value ? 1 : 0); }

std::vector<std::uint8_t> TRegistry::ReadBinaryData(std::string_view name) const {
  const Value value = ReadValue(name);
  if (!value.exists) return {};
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
    if (text.empty() || text.find('\0') != std::string::npos) throw SetFailed(name);
    data += text + '\0';
  }
  data += '\0';
  WriteValue(name, REG_MULTI_SZ, std::move(data));
}

}  // namespace qv
