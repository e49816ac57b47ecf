#pragma once
// The search window's history of search texts: at most 15, the newest first, kept in the
// registry value "LastSearch" under the program's key as one text of CR LF separated lines.
#include <string>
#include <vector>

namespace qv {

using TSearchHistory = std::vector<std::string>;

inline constexpr std::size_t SearchHistoryLength = 15;

// A search text is one line: each line break (CR LF, CR or LF) becomes a blank.
std::string SingleLineText(const std::string& Text);

// The text, as one line, goes to the top (moved when it is there already); the oldest beyond
// 15 drop out. A text of blanks only is no search to repeat and is left out.
void AddToHistory(TSearchHistory& History, const std::string& Text);
// Removes the text when it is an entry; true when it was.
bool RemoveFromHistory(TSearchHistory& History, const std::string& Text);

// Lines as one text, CR LF between them, and back (a trailing line end makes no entry).
std::string HistoryText(const TSearchHistory& History);
TSearchHistory HistoryLines(const std::string& Text);
// The history a stored text holds: its lines without blank ones and repeats, at most 15.
TSearchHistory StoredHistory(const std::string& Text);

// "LastSearch" under RegistryKey: false, History untouched, when the value is missing or no
// text.
bool LoadSearchHistory(const std::string& RegistryKey, TSearchHistory& History);
// Creates the key when it is missing.
void SaveSearchHistory(const std::string& RegistryKey, const TSearchHistory& History);

}  // namespace qv
