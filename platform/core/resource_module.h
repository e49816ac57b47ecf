#pragma once
// A shared library opened as a data file, for its resources only: the file's resource table
// is read, none of its code runs and none of its dependencies is resolved, so a module whose
// start-up code would fail still hands out its pictures.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/resource_table.h"

namespace qv {

class TResourceModule {
public:
  // Nothing when the file cannot be read or carries no whole resource table.
  static std::unique_ptr<TResourceModule> LoadAsDataFile(const std::string& path);

  // Each type once, in the order the table holds them.
  std::vector<TResourceId> ResourceTypes() const;
  // The names of one type, in table order.
  std::vector<TResourceId> ResourceNames(const TResourceId& type) const;
  // The bytes of the resource; nothing when there is none. Texts compare without regard to
  // case, numbers only with numbers.
  std::optional<std::span<const std::uint8_t>> FindResource(const TResourceId& name, const TResourceId& type) const;

private:
  explicit TResourceModule(std::vector<TResourceEntry> entries) : entries_(std::move(entries)) {}
  std::vector<TResourceEntry> entries_;
};

bool SameResourceId(const TResourceId& a, const TResourceId& b);

}  // namespace qv
