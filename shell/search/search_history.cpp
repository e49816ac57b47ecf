#include "shell/search/search_history.h"

#include <algorithm>

#include "platform/core/registry.h"

namespace qv {
namespace {

constexpr char LastSearchValue[] = "LastSearch";
constexpr char LineEnd[] = "\r\n";

}  // namespace

void AddToHistory(TSearchHistory& History, const std::string& Text) {
  std::erase(History, Text);
  History.insert(History.begin(), Text);
  if (History.size() > SearchHistoryLength) History.resize(SearchHistoryLength);
}

bool RemoveFromHistory(TSearchHistory& History, const std::string& Text) { return std::erase(History, Text) > 0; }

std::string HistoryText(const TSearchHistory& History) {
  std::string text;
  for (const std::string& line : History) text += line + LineEnd;
  return text;
}

TSearchHistory HistoryLines(const std::string& Text) {
  TSearchHistory lines;
  std::size_t from = 0;
  while (from < Text.size()) {
    std::size_t end = Text.find_first_of("\r\n", from);
    if (end == std::string::npos) end = Text.size();
    lines.push_back(Text.substr(from, end - from));
    from = end;
    if (from < Text.size() && Text[from] == '\r') ++from;
    if (from < Text.size() && Text[from] == '\n') ++from;
  }
  return lines;
}

bool LoadSearchHistory(const std::string& RegistryKey, TSearchHistory& History) {
  TRegistry registry;
  if (!registry.OpenKeyReadOnly(RegistryKey) || !registry.ValueExists(LastSearchValue)) return false;
  History = HistoryLines(registry.ReadString(LastSearchValue));
  return true;
}

void SaveSearchHistory(const std::string& RegistryKey, const TSearchHistory& History) {
  TRegistry registry;
  if (registry.OpenKey(RegistryKey, true)) registry.WriteString(LastSearchValue, HistoryText(History));
}

}  // namespace qv
