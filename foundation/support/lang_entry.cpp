/*
 * Reads a language file into an entry's header fields and a table of texts ordered by number, and
 * finds texts in that table. LoadFromFile brings the bytes to UTF-8, splits them into lines and
 * passes each to the header or the text reader. Texts go in through InsertSorted, which keeps the
 * order that FindText's bisection relies on. The finished table is published through a shared
 * pointer to const, so it is not altered afterwards, only replaced or released.
 */
#include "foundation/support/lang_entry.h"

#include <charconv>
#include <stdexcept>
#include <string_view>

#include "platform/core/text.h"
#include "platform/core/whole_file.h"

namespace qv {
namespace {

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Lower case for ASCII and the Latin-1 letters, which covers the names of the languages.
std::string LowerCase(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto c = static_cast<unsigned char>(out[i]);
    if (c >= 'A' && c <= 'Z') {
      out[i] = static_cast<char>(c + 32);
    } else if (c == 0xC3 && i + 1 < out.size()) {
      // In UTF-8 the letters U+00C0 to U+00DE are C3 followed by 80 to 9E, with the small form 32
      // higher: C3 84 (Ä) becomes C3 A4 (ä). C3 97 is the multiplication sign and has no small
      // form.
      const auto next = static_cast<unsigned char>(out[i + 1]);
      if (next >= 0x80 && next <= 0x9E && next != 0x97) out[i + 1] = static_cast<char>(next + 32);
      ++i;
    }
  }
  return out;
}

// Succeeds only when the whole text is a number that fits the type. On failure value may already
// be changed, as "12x" stores 12 before it is rejected, so callers must ignore it then.
template <typename Number>
bool ParseNumber(std::string_view text, Number& value) {
  // std::from_chars takes a minus sign but no plus sign.
  if (text.starts_with('+')) text.remove_prefix(1);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

std::string FileText(const std::string& fileName) {
  std::optional<std::string> read = TryReadWholeFileText(fileName);
  if (!read) throw std::runtime_error("cannot read language file " + fileName);
  std::string bytes = std::move(*read);
  if (bytes.starts_with("\xEF\xBB\xBF")) return bytes.substr(3);
  // Bytes that are not well-formed UTF-8 are taken as Windows-1252.
  return IsValidUtf8(bytes) ? bytes : Win1252ToUtf8(bytes);
}

// The lines are views into text, which must outlive them. CR LF counts as one break and a final
// break adds no empty line: "a\r\nb\n" gives "a" and "b".
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find_first_of("\r\n");
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + (text.substr(end).starts_with("\r\n") ? 2 : 1));
  }
  return lines;
}

void ReadHeader(TLangEntry& entry, std::string_view line) {
  const auto close = line.find(']');
  const auto equals = line.find('=');
  if (close == std::string_view::npos || equals == std::string_view::npos || equals < close) {
    return;
  }
  // The caller has checked that the line starts with '['. In "[name]=Deutsch" close is 5, so the
  // key is the 4 characters from position 1.
  const auto key = line.substr(1, close - 1);
  const std::string value = LowerCase(TrimBlanks(line.substr(equals + 1)));
  if (key == "name") {
    entry.Name = value;
  } else if (key == "primaryid") {
    std::int64_t id = 0;
    if (ParseNumber(value, id)) entry.PrimaryId = static_cast<std::uint16_t>(id);
  }
}

void ReadText(TLangTexts& texts, std::string_view line) {
  const auto equals = line.find('=');
  if (equals == std::string_view::npos) return;
  TLangTableString entry;
  if (!ParseNumber(TrimBlanks(line.substr(0, equals)), entry.Number)) return;
  // Blanks go before the quotes, so blanks inside quotes survive: "12=' a|b'" stores " a", CR LF,
  // "b" under 12.
  auto text = TrimBlanks(line.substr(equals + 1));
  if (text.starts_with('\'')) text.remove_prefix(1);
  if (text.ends_with('\'')) text.remove_suffix(1);
  for (const char c : text) {
    if (c == '|') {
      entry.Text += "\r\n";
    } else {
      entry.Text += c;
    }
  }
  InsertSorted(texts, std::move(entry));
}

}  // namespace

// Bisects to the last probed position and inserts beside it. Adding 25 to 10, 20, 30 probes 20,
// then 30, and goes in before 30. An equal number ends the search, and the new entry goes in front
// of the one found.
void InsertSorted(TLangTexts& texts, TLangTableString text) {
  if (texts.empty()) {
    texts.push_back(std::move(text));
    return;
  }
  int low = 0;
  int high = static_cast<int>(texts.size()) - 1;
  int middle = 0;
  do {
    middle = (low + high) / 2;
    const std::int32_t number = texts[static_cast<std::size_t>(middle)].Number;
    if (number == text.Number) break;
    if (number > text.Number) {
      high = middle - 1;
    } else {
      low = middle + 1;
    }
  } while (low <= high);
  const bool before = texts[static_cast<std::size_t>(middle)].Number >= text.Number;
  texts.insert(texts.begin() + middle + (before ? 0 : 1), std::move(text));
}

std::string FindText(const TLangTexts& texts, std::int32_t number) {
  int low = 0;
  // The index is signed so that an empty table gives -1 and the loop is skipped.
  int high = static_cast<int>(texts.size()) - 1;
  while (low <= high) {
    const int middle = (low + high) / 2;
    const auto& entry = texts[static_cast<std::size_t>(middle)];
    if (entry.Number == number) return entry.Text;
    if (entry.Number > number) {
      high = middle - 1;
    } else {
      low = middle + 1;
    }
  }
  return {};
}

int TLangEntry::LoadFromFile(bool headerOnly) {
  // An entry without a file holds texts given in memory (a program's built-in ones): they stay.
  if (FileName.empty() && Texts) return 0;
  // The old texts go before the file is read, so a read that throws leaves the entry without
  // texts.
  ClearTexts();
  const std::string text = FileText(FileName);
  auto texts = std::make_shared<TLangTexts>();
  for (auto line : SplitLines(text)) {
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    if (line.empty() || line.starts_with("//") || line.starts_with(';') ||
        line.starts_with('<')) {
      continue;
    }
    if (line.starts_with('[')) {
      ReadHeader(*this, line);
    } else if (!headerOnly) {
      ReadText(*texts, line);
    }
  }
  // Published only when complete. After a header-only read this is an empty table, not null.
  Texts = std::move(texts);
  return 0;
}

void TLangEntry::ClearTexts() { Texts.reset(); }

std::string TLangEntry::FindText(std::int32_t number) const {
  return Texts ? qv::FindText(*Texts, number) : std::string();
}

}  // namespace qv
