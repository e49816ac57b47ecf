/*
 * Turns a library file into a list of resources and answers lookups on it by linear search.
 * Loading stops with null at the first step that fails; after that the lookups only walk the
 * parsed entries and compare ids through SameResourceId.
 */
#include "platform/core/resource_module.h"

#include <algorithm>

#include "platform/core/elf_sections.h"
#include "platform/core/text.h"
#include "platform/core/whole_file.h"

namespace qv {

bool SameResourceId(const TResourceId& a, const TResourceId& b) {
  // When just one side is a number, the other's Number is empty and the two differ, so the number
  // 5 never matches the text "5".
  if (a.IsNumber() || b.IsNumber()) return a.Number == b.Number;
  return SameTextAscii(a.Text, b.Text);
}

std::unique_ptr<TResourceModule> TResourceModule::LoadAsDataFile(const std::string& path) {
  std::vector<std::uint8_t> file;
  if (!TryReadWholeFile(path, file)) return nullptr;
  const auto section = ReadElfSection(file, ResourceSectionName);
  if (!section) return nullptr;
  auto entries = ReadResourceTable(*section);
  if (!entries) return nullptr;
  // The constructor is private, so std::make_unique could not reach it.
  return std::unique_ptr<TResourceModule>(new TResourceModule(std::move(*entries)));
}

std::vector<TResourceId> TResourceModule::ResourceTypes() const {
  std::vector<TResourceId> types;
  for (const TResourceEntry& entry : entries_) {
    const bool known = std::any_of(types.begin(), types.end(),
                                   [&](const TResourceId& type) { return SameResourceId(type, entry.Type); });
    if (!known) types.push_back(entry.Type);
  }
  return types;
}

std::vector<TResourceId> TResourceModule::ResourceNames(const TResourceId& type) const {
  std::vector<TResourceId> names;
  for (const TResourceEntry& entry : entries_)
    if (SameResourceId(entry.Type, type)) names.push_back(entry.Name);
  return names;
}

std::optional<std::span<const std::uint8_t>> TResourceModule::FindResource(const TResourceId& name,
                                                                           const TResourceId& type) const {
  // The first match in table order wins and Language is not looked at. The span points into
  // entries_, so it is valid only while the module lives.
  for (const TResourceEntry& entry : entries_)
    if (SameResourceId(entry.Type, type) && SameResourceId(entry.Name, name)) return std::span(entry.Data);
  return std::nullopt;
}

}  // namespace qv
