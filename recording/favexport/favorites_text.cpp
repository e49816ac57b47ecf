/*
 * Turns the search texts of favourites into the bytes of a text file or a clipboard string, and
 * reads such a file back. Texts are UTF-8 inside the program and Windows-1252 in the file, so the
 * conversion comes last on export and first on import. ImportedLines lets ImportedSearchTexts
 * split the lines and drop headings, then sorts the rest into usable and skipped ones.
 */
#include "recording/favexport/favorites_text.h"

#include <algorithm>
#include <filesystem>

#include "foundation/base/accent_folding.h"
#include "foundation/time/format_date_time.h"
#include "platform/core/text.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr std::string_view Heading = "***";

// The length counts characters, not bytes. The byte test suits UTF-8, whose multi-byte characters
// use only bytes from 0x80 up; a tab is refused as well.
bool CanBeSearchText(std::string_view Text) {
  if (Utf8Length(Text) > MaxSearchTextLength) return false;
  return std::none_of(Text.begin(), Text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

}  // namespace

std::string FavoritesFileContent(const std::vector<std::string>& SearchTexts, const std::string& Title,
                                 const std::string& TimeText) {
  std::string text;
  for (const std::string& line : {std::string(Heading), "*** " + Title, "*** " + TimeText, std::string(Heading)})
    text += line + "\r\n";
  for (const std::string& search : SearchTexts) text += search + "\r\n";
  return Utf8ToWin1252(text);
}

std::vector<std::string> ImportedSearchTexts(std::string_view FileBytes) {
  const std::string text = Win1252ToUtf8(FileBytes);
  std::vector<std::string> texts;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    // A last line without a line end runs to the end of the text; start then passes the size and
    // the loop ends.
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + start, end - start);
    if (!line.empty() && !line.starts_with(Heading)) texts.emplace_back(line);
    // CR LF, LF or CR ends a line.
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return texts;
}

TImportedLines ImportedLines(std::string_view FileBytes) {
  TImportedLines lines;
  // Looks at the raw bytes once: a single NUL anywhere makes every remaining line count as
  // skipped.
  const bool text = FileBytes.find('\0') == std::string_view::npos;
  for (std::string& line : ImportedSearchTexts(FileBytes)) {
    if (text && CanBeSearchText(line)) {
      lines.SearchTexts.push_back(std::move(line));
    } else {
      ++lines.Skipped;
    }
  }
  return lines;
}

std::string FavoritesClipboardText(const std::vector<std::string>& SearchTexts) {
  std::string text;
  for (const std::string& search : SearchTexts) text += search + "\r";
  return text;
}

std::string ExportTimeText(TDateTime Now) { return FormatDateTime("ddddd  " + WindowText(114010011), Now); }

std::string WithTextExtension(const std::string& FileName) {
  // Only the last extension counts: "list.TXT" stays, "list.v2" becomes "list.v2.txt".
  const std::string extension = std::filesystem::path(FileName).extension().string();
  return UpperCaseAccented(extension) == ".TXT" ? FileName : FileName + ".txt";
}

}  // namespace qv
