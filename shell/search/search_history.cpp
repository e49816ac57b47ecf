/*
 * Keeps the list of search texts free of repeats and blank entries and carries it to and from one
 * registry text. Adding first folds line breaks into blanks, because a break inside an entry would
 * split it in two when HistoryLines takes the joined text apart again. Loading goes through
 * StoredHistory, so the list obeys the same limits whatever text the value holds.
 */
#include "shell/search/search_history.h"

#include <algorithm>

#include "foundation/base/string_utils.h"
#include "platform/core/registry.h"
#include "platform/core/registry_values.h"

namespace qv {
namespace {

constexpr char LastSearchValue[] = "LastSearch";
constexpr char LineEnd[] = "\r\n";

}  // namespace

std::string SingleLineText(const std::string& Text) {
  std::string line;
  for (std::size_t at = 0; at < Text.size(); ++at) {
    // The CR of a CR LF pair is skipped and its LF gives the blank, so "a\r\nb" becomes "a b" with
    // one blank, while "a\n\nb" keeps two.
    if (Text[at] == '\r' && at + 1 < Text.size() && Text[at + 1] == '\n') continue;
    line += Text[at] == '\r' || Text[at] == '\n' ? ' ' : Text[at];
  }
  return line;
}

void AddToHistory(TSearchHistory& History, const std::string& Text) {
  const std::string line = SingleLineText(Text);
  if (Trim(line).empty()) return;
  // Erasing before inserting keeps each text unique.
  std::erase(History, line);
  History.insert(History.begin(), line);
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
    // A CR LF pair is consumed as one line end; an LF followed by a CR counts as two and leaves an
    // empty line between them.
    from = end;
    if (from < Text.size() && Text[from] == '\r') ++from;
    if (from < Text.size() && Text[from] == '\n') ++from;
  }
  return lines;
}

TSearchHistory StoredHistory(const std::string& Text) {
  TSearchHistory history;
  for (const std::string& line : HistoryLines(Text)) {
    const bool known = std::ranges::find(history, line) != history.end();
    // The first of several equal lines stays, which is the newest one.
    if (!known && !Trim(line).empty() && history.size() < SearchHistoryLength) history.push_back(line);
  }
  return history;
}

bool LoadSearchHistory(const std::string& RegistryKey, TSearchHistory& History) {
  const std::optional<std::string> text = ReadRegistryText(HKEY_CURRENT_USER, RegistryKey, LastSearchValue);
  if (!text) return false;
  History = StoredHistory(*text);
  return true;
}

void SaveSearchHistory(const std::string& RegistryKey, const TSearchHistory& History) {
  TRegistry registry;
  if (registry.OpenKey(RegistryKey, true)) registry.WriteString(LastSearchValue, HistoryText(History));
}

}  // namespace qv
