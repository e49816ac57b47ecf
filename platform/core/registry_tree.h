#pragma once
// The content of one registry hive in memory: keys with sub-keys and typed values. Names are
// looked up without regard to case and keep the spelling they were first written with; both
// maps are ordered by the folded name, which gives the sorted enumeration.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Value types by their platform numbers; other numbers are kept as they come.
constexpr std::uint32_t REG_NONE = 0;
constexpr std::uint32_t REG_SZ = 1;
constexpr std::uint32_t REG_EXPAND_SZ = 2;
constexpr std::uint32_t REG_BINARY = 3;
constexpr std::uint32_t REG_DWORD = 4;
constexpr std::uint32_t REG_MULTI_SZ = 7;

// The comparison form of a key or value name: ASCII and Latin-1 letters in upper case, so that
// "Ä" and "ä" match as well as "A" and "a". Other characters compare as they are.
std::string FoldRegistryName(std::string_view name);

struct TRegValue {
  std::string name;
  std::uint32_t type = REG_NONE;
  std::string data;  // the raw bytes; texts are UTF-8 without a terminating zero
};

struct TRegKey {
  std::string name;
  std::map<std::string, std::unique_ptr<TRegKey>> subKeys;
  std::map<std::string, TRegValue> values;

  TRegKey* FindSubKey(std::string_view subName) const;
  // The existing sub-key, or a new one spelt `subName`.
  TRegKey& AddSubKey(std::string_view subName);
  // Follows `path` below this key; null when a step is missing.
  const TRegKey* Find(const std::vector<std::string>& path) const;
  TRegKey* Find(const std::vector<std::string>& path);
  const TRegValue* FindValue(std::string_view valueName) const;
  // Sets the value, keeping the spelling of a value already there.
  void SetValue(std::string_view valueName, std::uint32_t type, std::string data);
};

}  // namespace qv
