/*
 * Turns the REGEDIT4 text of one hive into a tree of keys and back. Parser reads line by line and
 * keeps the current section's key, to which the value lines that follow belong; what it cannot
 * read is counted in the damage record while reading goes on. The Append functions walk the tree
 * and write each value in the plainest form that the parser turns back into the same type and
 * bytes. Both directions must therefore agree on escapes, byte order and line continuation.
 */
#include "platform/core/regedit4.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

#include "platform/core/text.h"

namespace qv {
namespace {

constexpr std::string_view Header = "REGEDIT4";
constexpr std::size_t BytesPerLine = 25;
constexpr char HexDigits[] = "0123456789abcdef";

// Dropping "\r" too makes files with CR LF line ends read like those with LF.
std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// Eight digits are the most that fit 32 bits. The end check refuses trailing characters that
// from_chars would merely stop at, as in "12g".
std::optional<std::uint32_t> ParseHexNumber(std::string_view digits) {
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  std::uint32_t value = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

// "01,ff,..." into bytes; spaces around the bytes are allowed.
std::optional<std::string> ParseHexBytes(std::string_view list) {
  std::string bytes;
  list = TrimRight(TrimLeft(list));
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    const std::string_view item = TrimRight(TrimLeft(list.substr(0, comma)));
    // Each byte needs exactly two digits, so "1,ff" is refused. An empty list is valid and gives
    // no bytes, which is how an empty value is stored.
    const auto byte = item.size() == 2 ? ParseHexNumber(item) : std::nullopt;
    if (!byte) return std::nullopt;
    bytes += static_cast<char>(*byte);
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
    if (TrimLeft(list).empty()) return std::nullopt;  // a list may not end with a comma
  }
  return bytes;
}

// A quoted name or text starting at s[pos]; leaves pos behind the closing quote.
std::optional<std::string> ParseQuoted(std::string_view s, std::size_t& pos) {
  if (pos >= s.size() || s[pos] != '"') return std::nullopt;
  std::string out;
  for (++pos; pos < s.size(); ++pos) {
    const char c = s[pos];
    if (c == '"') {
      ++pos;
      return out;
    }
    if (c == '\\') {
      // Only `\\` and `\"` are escapes; a backslash before anything else, or at the end, makes the
      // text unreadable.
      if (++pos == s.size() || (s[pos] != '\\' && s[pos] != '"')) return std::nullopt;
    }
    out += s[pos];
  }
  return std::nullopt;
}

// Holds views of the text and the hive name, so both must outlive it. Run moves the content out,
// which makes a parser good for one run.
class Parser {
public:
  Parser(std::string_view text, std::string_view hiveName) : text_(text), hiveName_(hiveName) {
    // The root exists before the first line is read, so even an empty or damaged text yields a
    // tree.
    content_.root = std::make_unique<TRegKey>();
    content_.root->name = std::string(hiveName);
  }

  TRegedit4Content Run() {
    std::string_view line;
    if (!NextLine(line)) {
      Problem("no REGEDIT4 header");
      return std::move(content_);
    }
    if (line != Header) {
      Problem("no REGEDIT4 header");
      // A first line that is not the header may still be a section, so it is read like any other
      // and its content is kept.
      if (!ReadLine(line)) Skip();
    }
    while (NextLine(line)) {
      if (!ReadLine(line)) Skip();
    }
    return std::move(content_);
  }

private:
  // The next complete line without its line end; a last line without one is cut off.
  bool NextLine(std::string_view& line) {
    line = {};
    if (pos_ >= text_.size()) return false;
    ++lineNumber_;
    const std::size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) {
      pos_ = text_.size();
      // The specific reason goes in first: Problem keeps the first one, and Skip would otherwise
      // record its general text.
      Problem("line cut off");
      Skip();
      return false;
    }
    line = TrimRight(text_.substr(pos_, end - pos_));
    pos_ = end + 1;
    return true;
  }

  void Problem(const char* reason) {
    // Only the first problem sets line and reason. An empty text has read no line yet, hence the
    // minimum of 1.
    if (!content_.damage)
      content_.damage = TRegedit4Damage{std::max<std::size_t>(lineNumber_, 1), reason, 0};
  }

  void Skip() {
    // Makes sure that the damage record exists before its counter is raised.
    Problem("unreadable line");
    ++content_.damage->skippedLines;
  }

  // False when the line cannot be read.
  bool ReadLine(std::string_view line) {
    if (line.empty() || line.front() == ';') return true;
    if (line.front() == '[') return ReadSection(line);
    // Without a readable section header there is no key to put the value in, so the line counts as
    // skipped.
    if (section_ == nullptr) return false;
    return ReadValue(line);
  }

  bool ReadSection(std::string_view line) {
    // Cleared before any check, so that the values below an unreadable header do not land in the
    // previous section's key.
    section_ = nullptr;
    if (line.back() != ']') return false;
    std::vector<std::string_view> parts;
    std::string_view path = line.substr(1, line.size() - 2);
    for (std::size_t cut; (cut = path.find('\\')) != std::string_view::npos;) {
      parts.push_back(path.substr(0, cut));
      path.remove_prefix(cut + 1);
    }
    parts.push_back(path);
    // The first part must name this hive, compared in folded form. Empty parts are refused before
    // the first AddSubKey, so a bad path leaves no half-built branch.
    if (FoldRegistryName(parts.front()) != FoldRegistryName(hiveName_)) return false;
    for (std::size_t i = 1; i < parts.size(); ++i) {
      if (parts[i].empty()) return false;
    }
    TRegKey* key = content_.root.get();
    for (std::size_t i = 1; i < parts.size(); ++i) key = &key->AddSubKey(parts[i]);
    section_ = key;
    return true;
  }

  bool ReadValue(std::string_view line) {
    std::size_t pos = 0;
    std::string name;
    // "@" leaves the name empty, which is the key's default value; AppendValue writes it back the
    // same way.
    if (line.front() == '@') {
      pos = 1;
    } else if (auto quoted = ParseQuoted(line, pos)) {
      name = std::move(*quoted);
    } else {
      return false;
    }
    if (pos >= line.size() || line[pos] != '=') return false;
    const std::string_view data = line.substr(pos + 1);
    if (StartsWith(data, "\"")) {
      // Parsed on the whole line rather than on `data`, so that the end position can be compared
      // with the line's length: text behind the closing quote makes the line unreadable.
      std::size_t textPos = pos + 1;
      auto text = ParseQuoted(line, textPos);
      if (!text || textPos != line.size()) return false;
      section_->SetValue(name, REG_SZ, std::move(*text));
      return true;
    }
    if (StartsWith(data, "dword:")) {
      const auto number = ParseHexNumber(data.substr(6));
      if (!number) return false;
      std::string bytes;
      // Stored lowest byte first: dword:0000002a becomes the bytes 2a 00 00 00.
      for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(*number >> shift);
      section_->SetValue(name, REG_DWORD, std::move(bytes));
      return true;
    }
    return ReadHexValue(name, data);
  }

  bool ReadHexValue(const std::string& name, std::string_view data) {
    std::uint32_t type = REG_BINARY;
    std::size_t colon;
    if (StartsWith(data, "hex:")) {
      colon = 3;
    } else if (StartsWith(data, "hex(")) {
      // In "hex(7):61" the search finds ")" at 5 and the digits are the one character from 4; the
      // increment then puts `colon` on the ":" at 6, where the plain form has it at 3.
      colon = data.find("):");
      const auto number = colon == std::string_view::npos
                              ? std::nullopt
                              : ParseHexNumber(data.substr(4, colon - 4));
      if (!number) return false;
      type = *number;
      ++colon;
    } else {
      return false;
    }
    std::string list(data.substr(colon + 1));
    // NextLine has trimmed the right side, so a continuation backslash is the last character.
    // "00,\" and "  01" join to "00,01".
    while (!list.empty() && list.back() == '\\') {
      list.pop_back();
      std::string_view next;
      if (!NextLine(next)) return true;  // cut off: already counted
      list += TrimLeft(next);
    }
    auto bytes = ParseHexBytes(list);
    if (!bytes) return false;
    section_->SetValue(name, type, std::move(*bytes));
    return true;
  }

  std::string_view text_;
  std::string_view hiveName_;
  std::size_t pos_ = 0;
  std::size_t lineNumber_ = 0;
  TRegKey* section_ = nullptr;
  TRegedit4Content content_;
};

// Escapes exactly the two characters that ParseQuoted accepts behind a backslash.
void AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  out += '"';
}

// A control character such as a line break would split the line, so such texts go out as hex.
bool FitsInQuotes(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20) return false;
  }
  return IsValidUtf8(text);
}

void AppendHex(std::string& out, const TRegValue& value) {
  out += "hex";
  if (value.type != REG_BINARY) {
    out += '(';
    // Eight digits hold any 32-bit type number.
    char digits[8];
    const auto end = std::to_chars(digits, digits + sizeof digits, value.type, 16).ptr;
    out.append(digits, end);
    out += ')';
  }
  out += ':';
  for (std::size_t i = 0; i < value.data.size(); ++i) {
    // The break falls before bytes 25, 50 and so on. The comma stays on the old line, and the
    // reader trims the two blanks of the new one.
    if (i > 0) out += i % BytesPerLine == 0 ? ",\\\n  " : ",";
    const auto byte = static_cast<unsigned char>(value.data[i]);
    out += HexDigits[byte >> 4];
    out += HexDigits[byte & 0x0F];
  }
}

void AppendValue(std::string& out, const TRegValue& value) {
  if (value.name.empty()) {
    out += '@';
  } else {
    AppendQuoted(out, value.name);
  }
  out += '=';
  if (value.type == REG_SZ && FitsInQuotes(value.data)) {
    AppendQuoted(out, value.data);
  } else if (value.type == REG_DWORD && value.data.size() == 4) {
    out += "dword:";
    // Written from the last byte down, the reverse of how ReadValue stores them: 2a 00 00 00 gives
    // 0000002a.
    for (int i = 3; i >= 0; --i) {
      const auto byte = static_cast<unsigned char>(value.data[static_cast<std::size_t>(i)]);
      out += HexDigits[byte >> 4];
      out += HexDigits[byte & 0x0F];
    }
  } else {
    AppendHex(out, value);
  }
  out += '\n';
}

void AppendKey(std::string& out, const TRegKey& key, const std::string& path) {
  out += "\n[" + path + "]\n";
  // The key's own values must come before its sub-keys, because the reader assigns value lines to
  // the latest section header.
  for (const auto& [folded, value] : key.values) AppendValue(out, value);
  for (const auto& [folded, sub] : key.subKeys) AppendKey(out, *sub, path + "\\" + sub->name);
}

}  // namespace

TRegedit4Content ParseRegedit4(std::string_view text, std::string_view hiveName) {
  return Parser(text, hiveName).Run();
}

std::string FormatRegedit4(const TRegKey& root, std::string_view hiveName) {
  std::string out(Header);
  out += '\n';
  AppendKey(out, root, std::string(hiveName));
  return out;
}

}  // namespace qv
