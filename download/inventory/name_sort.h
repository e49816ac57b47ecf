#pragma once
// Stable sorts of file-name lists by a key read once from each name, not once per comparison,
// so that an index of tens of thousands of names is planned at once.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace qv {

template <typename TKeyOf>
void SortByNameKey(std::vector<std::string>& Names, TKeyOf KeyOf) {
  using TKey = decltype(KeyOf(Names.front()));
  std::vector<std::pair<TKey, std::string>> keyed;
  keyed.reserve(Names.size());
  for (std::string& name : Names) keyed.emplace_back(KeyOf(name), std::move(name));
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < Names.size(); ++i) Names[i] = std::move(keyed[i].second);
}

// ASCII letters without regard to case.
void SortNamesWithoutCase(std::vector<std::string>& Names);

}  // namespace qv
