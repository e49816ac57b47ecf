#pragma once
// Values of every kind the registry keeps, for the tests of readers that must take a stored value
// of the wrong kind for a missing one: a text, an expandable text, a DWORD, binary bytes, a
// multi-string and a QWORD (a kind the program never writes).
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/registry.h"
#include "platform/core/registry_hive_file.h"
#include "platform/core/registry_tree.h"

namespace qv::test {

struct TRegistryValueKind {
  const char* Name;
  std::uint32_t Type;
  std::string Data;  // the raw bytes
};

inline std::vector<TRegistryValueKind> RegistryValueKinds() {
  using namespace std::string_literals;
  return {
      {"string", REG_SZ, "5"},
      {"expandable string", REG_EXPAND_SZ, "5"},
      {"dword", REG_DWORD, "\x05\0\0\0"s},
      {"binary", REG_BINARY, "\x05\x00\xff"s},
      {"multi-string", REG_MULTI_SZ, "5\0six\0\0"s},
      {"qword", 11, "\x05\0\0\0\0\0\0\0"s},
  };
}

// The kinds other than those a reader takes.
inline std::vector<TRegistryValueKind> WrongRegistryValueKinds(std::vector<std::uint32_t> Readable) {
  std::vector<TRegistryValueKind> wrong;
  for (TRegistryValueKind& kind : RegistryValueKinds())
    if (std::find(Readable.begin(), Readable.end(), kind.Type) == Readable.end()) wrong.push_back(std::move(kind));
  return wrong;
}

// Stores the value with its kind and bytes as they are, the key created when missing.
inline void WriteRegistryValueOfKind(HKEY Hive, std::string_view Key, std::string_view Name,
                                     const TRegistryValueKind& Kind) {
  TRegistry registry;
  registry.SetRootKey(Hive);
  registry.OpenKey(Key, true);
  std::vector<std::string> path;
  for (std::size_t from = 0; from <= Key.size();) {
    std::size_t end = Key.find('\\', from);
    if (end == std::string_view::npos) end = Key.size();
    if (end > from) path.emplace_back(Key.substr(from, end - from));
    from = end + 1;
  }
  const std::string hive = Hive == HKEY_LOCAL_MACHINE ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
  HiveFileAt(RegistryRootFolder() + "/" + hive + ".reg", hive).Modify([&](TRegKey& root) {
    TRegKey* key = root.Find(path);
    if (key) key->SetValue(Name, Kind.Type, Kind.Data);
    return key != nullptr;
  });
}

}  // namespace qv::test
