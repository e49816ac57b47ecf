/*
 * Finds and adds keys and values in maps indexed by folded name, while each entry stores its own
 * spelling. Lookup and insertion must fold alike, or an entry could not be found again.
 */
#include "platform/core/registry_tree.h"

#include <utility>

namespace qv {

std::string FoldRegistryName(std::string_view name) {
  std::string folded(name);
  // Works on UTF-8 bytes and keeps the length: "ä" is C3 A4, and A4 - 20 = 84 gives C3 84, "Ä".
  // "ÿ" (C3 BF) lies outside the range and stays.
  for (std::size_t i = 0; i < folded.size(); ++i) {
    const auto c = static_cast<unsigned char>(folded[i]);
    if (c >= 'a' && c <= 'z') {
      folded[i] = static_cast<char>(c - 0x20);
    } else if (c == 0xC3 && i + 1 < folded.size()) {
      // U+00E0..U+00FE are the small letters of U+00C0..U+00DE, except U+00F7 (division sign).
      const auto next = static_cast<unsigned char>(folded[++i]);
      if (next >= 0xA0 && next <= 0xBE && next != 0xB7) folded[i] = static_cast<char>(next - 0x20);
    }
  }
  return folded;
}

TRegKey* TRegKey::FindSubKey(std::string_view subName) const {
  const auto it = subKeys.find(FoldRegistryName(subName));
  return it == subKeys.end() ? nullptr : it->second.get();
}

TRegKey& TRegKey::AddSubKey(std::string_view subName) {
  auto& slot = subKeys[FoldRegistryName(subName)];
  if (!slot) {
    slot = std::make_unique<TRegKey>();
    slot->name = std::string(subName);
  }
  return *slot;
}

// An empty path gives this key itself.
const TRegKey* TRegKey::Find(const std::vector<std::string>& path) const {
  const TRegKey* key = this;
  for (const std::string& step : path) {
    key = key->FindSubKey(step);
    if (key == nullptr) return nullptr;
  }
  return key;
}

TRegKey* TRegKey::Find(const std::vector<std::string>& path) {
  return const_cast<TRegKey*>(std::as_const(*this).Find(path));
}

const TRegValue* TRegKey::FindValue(std::string_view valueName) const {
  const auto it = values.find(FoldRegistryName(valueName));
  return it == values.end() ? nullptr : &it->second;
}

void TRegKey::SetValue(std::string_view valueName, std::uint32_t type, std::string data) {
  auto [it, added] = values.try_emplace(FoldRegistryName(valueName));
  // Writing "PATH" over an existing "Path" replaces type and data but keeps the name "Path".
  if (added) it->second.name = std::string(valueName);
  it->second.type = type;
  it->second.data = std::move(data);
}

}  // namespace qv
