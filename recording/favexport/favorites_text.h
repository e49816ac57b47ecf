#pragma once
// The favourites text file: four heading lines beginning with "***" (title and export time),
// then one search text a line, in the Windows code page with CR LF line ends. The import takes
// every other line as it is; the clipboard gets the search texts alone, each ended by a CR.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/clock.h"

namespace qv {

// The file's bytes; Title and TimeText are the heading's texts.
std::string FavoritesFileContent(const std::vector<std::string>& SearchTexts, const std::string& Title,
                                 const std::string& TimeText);
// The search texts of a file's bytes: lines beginning with "***" are headings, empty lines
// carry no search and are skipped too.
std::vector<std::string> ImportedSearchTexts(std::string_view FileBytes);
// The longest search text a line may give; longer lines are no favourite's.
inline constexpr std::size_t MaxSearchTextLength = 255;
// The search texts of an import and how many lines it passed over: those with control
// characters or longer than MaxSearchTextLength characters, and every line of a file with NUL
// bytes, which no text file holds.
struct TImportedLines {
  std::vector<std::string> SearchTexts;
  int Skipped = 0;
};
TImportedLines ImportedLines(std::string_view FileBytes);
std::string FavoritesClipboardText(const std::vector<std::string>& SearchTexts);
// The export time as the heading and the document show it: short date, two blanks, the time.
std::string ExportTimeText(TDateTime Now);
// The name with ".txt" appended unless it ends in ".txt" already (in any case).
std::string WithTextExtension(const std::string& FileName);

}  // namespace qv
