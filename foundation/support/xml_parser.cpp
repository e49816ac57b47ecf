/*
 * Turns lines of markup into a tree of Txmlobj nodes under a nameless root, answers lookups by
 * path, and renders the tree back to text. Loading splits the bytes into lines, and ParseLines
 * carries one insertion point and one depth through all of them. SelectPath or ForcePath then sets
 * the current node, and the child search sets a found node beneath it. Reads start at the found
 * child when there is one, so a leftover search shifts what a relative path means. Without a parse
 * or ForcePath there is no root, and reads give empty values.
 */
#include "foundation/support/xml_parser.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "foundation/support/log.h"
#include "platform/core/diagnostics.h"
#include "platform/core/replace_file.h"
#include "platform/core/stored_text.h"
#include "platform/core/text.h"
#include "platform/core/whole_file.h"

namespace qv {
namespace {

// Folds only A to Z, so bytes of non-ASCII letters must match exactly.
bool SameName(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return lower(x) == lower(y);
  });
}

// Never returns an empty list: "" gives one empty part and "/a" gives "" and "a". SelectPath
// relies on that when it looks at the first part unchecked. The parts are views into the caller's
// text.
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  for (;;) {
    const auto slash = path.find('/');
    parts.push_back(path.substr(0, slash));
    if (slash == std::string_view::npos) return parts;
    path.remove_prefix(slash + 1);
  }
}

// The first match in document order wins; later siblings of the same name are reached only through
// the child iteration.
Txmlobj* FindChild(const Txmlobj* node, std::string_view name) {
  for (const auto& child : node->Children) {
    if (SameName(child->Name, name)) return child.get();
  }
  return nullptr;
}

// The characters '&' and '<' must stay out of this set, or a written value would be read back as
// an escape or a tag.
bool SafeToWrite(char c) {
  return c == ' ' || c == '*' || c == '-' || c == '.' || c == '@' || c == '_' ||
         (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Raw bytes of element text or an attribute: well-formed UTF-8 stays, any other byte is
// taken as Windows-1252.
void AppendRawText(std::string& out, std::string_view raw) {
  std::size_t i = 0;
  while (i < raw.size()) {
    // Judging one character at a time confines the fallback to the bytes that need it; valid UTF-8
    // around a stray byte is kept.
    const std::size_t length = Utf8ByteOffset(raw.substr(i), 1);
    const auto character = raw.substr(i, length);
    out += IsValidUtf8(character) ? std::string(character) : Win1252ToUtf8(character);
    i += length;
  }
}

// Position of the ">" that ends the tag opened at text[0], outside double quotes.
std::size_t TagEnd(std::string_view text) {
  bool quoted = false;
  // Starts behind the opening "<". In <a b=">"> the mark at index 6 is quoted, so the result is 8.
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] == '"') quoted = !quoted;
    if (text[i] == '>' && !quoted) return i;
  }
  return std::string_view::npos;
}

// Pieces of an attribute list, split at blanks outside double quotes.
std::vector<std::string_view> SplitAttributes(std::string_view text) {
  std::vector<std::string_view> pieces;
  bool quoted = false;
  std::size_t start = 0;
  // Runs one step past the end so that the last piece is flushed too. Runs of blanks add no empty
  // pieces: a="x y"  b=1 gives two.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] == '"') quoted = !quoted;
    if (i == text.size() || (text[i] == ' ' && !quoted)) {
      if (i > start) pieces.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return pieces;
}

// Splits at the first "=", so a value may contain more of them. Pieces without "=", without a name
// or with an empty value are dropped, which makes b="" look the same as a missing attribute.
// Values get only the character set conversion here; "&#x" escapes stay as written.
void AppendAttribute(Txmlobj& node, std::string_view piece) {
  const auto equals = piece.find('=');
  if (equals == std::string_view::npos) return;
  const auto name = piece.substr(0, equals);
  auto value = piece.substr(equals + 1);
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  if (name.empty() || value.empty()) return;
  std::string line(name);
  line += '=';
  AppendRawText(line, value);
  node.Attributes.push_back(std::move(line));
}

// Returns a view, so the text behind it must outlive the result. Tabs are kept.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Recurses once per level, which is why SaveToFile checks the depth first. Only childless nodes
// have their Value written, and attributes are not written at all.
void AppendElementLines(const Txmlobj& node, int depth, std::vector<std::string>& lines) {
  const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
  if (node.Children.empty()) {
    lines.push_back(indent + "<" + node.Name + ">" + XmlEscapeValue(node.Value) + "</" +
                    node.Name + ">");
    return;
  }
  lines.push_back(indent + "<" + node.Name + ">");
  for (const auto& child : node.Children) AppendElementLines(*child, depth + 1, lines);
  lines.push_back(indent + "</" + node.Name + ">");
  lines.emplace_back();
}

std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const auto end = bytes.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    // A "\r\n" pair is one break, while a lone '\r' or '\n' is a break of its own. Thus
    // "a\r\n\nb\n" gives "a", "" and "b", with no extra line for the final break.
    start = end + (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

// The depth of the deepest element below the node (its children are at depth 1), without recursion.
int TreeDepth(const Txmlobj& node) {
  int deepest = 0;
  // Starting the root at 0 gives the same count as the parser's depth, so a tree of exactly
  // MaxXmlDepth levels can be both read and saved.
  std::vector<std::pair<const Txmlobj*, int>> pending{{&node, 0}};
  while (!pending.empty()) {
    const auto [current, depth] = pending.back();
    pending.pop_back();
    deepest = std::max(deepest, depth);
    for (const auto& child : current->Children) pending.emplace_back(child.get(), depth + 1);
  }
  return deepest;
}

}  // namespace

Txmlobj::~Txmlobj() {
  std::vector<std::unique_ptr<Txmlobj>> pending = std::move(Children);
  while (!pending.empty()) {
    std::unique_ptr<Txmlobj> node = std::move(pending.back());
    pending.pop_back();
    // Lifting the children out before the node dies leaves its own destructor nothing to descend
    // into.
    for (auto& child : node->Children) pending.push_back(std::move(child));
    // The moved-from pointers are null but still in the vector. Left there, the node's destructor
    // would take them over and dereference them.
    node->Children.clear();
  }
}

Txmlobj* Txmlobj::AddChild(std::string name) {
  auto child = std::make_unique<Txmlobj>();
  child->Name = std::move(name);
  child->Parent = this;
  Children.push_back(std::move(child));
  // The local pointer is null after the move. The returned address stays valid while Children
  // grows, because the vector moves only the owning pointers.
  return Children.back().get();
}

// Each escape has exactly two digits, so it needs no terminator: "<A" becomes "&#x3CA" and reads
// back as '<' followed by 'A'.
std::string XmlEscapeValue(std::string_view text) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Utf8ByteOffset(text.substr(i), 1);
    const std::string_view character = text.substr(i, length);
    // A character the code page cannot hold stays UTF-8, which reading keeps as it is.
    if (IsValidUtf8(character) && !CodePageHolds(character)) {
      out += character;
      i += length;
      continue;
    }
    for (const char c : Utf8ToWin1252(character)) {
      // A leading blank would be taken for indentation when read back.
      if (SafeToWrite(c) && !(i == 0 && c == ' ')) {
        out += c;
        continue;
      }
      // A plain char may be negative, and shifting it would then index outside Hex.
      const auto code = static_cast<unsigned char>(c);
      out += "&#x";
      out += Hex[code >> 4];
      out += Hex[code & 15];
    }
    i += length;
  }
  return out;
}

// Text between escapes is gathered from runStart and converted in one go, so multi-byte characters
// stay together. For "a&#x3Cb" the escape at index 1 flushes "a", adds '<' and moves on to index
// 6; the last call adds "b". A semicolon after an escape is kept as text.
std::string XmlDecodeText(std::string_view raw) {
  std::string out;
  std::size_t runStart = 0;
  std::size_t i = 0;
  while (i < raw.size()) {
    const auto rest = raw.substr(i);
    if (rest.size() >= 5 && rest.starts_with("&#x") && HexDigit(rest[3]) >= 0 &&
        HexDigit(rest[4]) >= 0) {
      AppendRawText(out, raw.substr(runStart, i - runStart));
      const char byte = static_cast<char>(HexDigit(rest[3]) * 16 + HexDigit(rest[4]));
      out += Win1252ToUtf8(std::string_view(&byte, 1));
      i += 5;
      runStart = i;
    } else {
      ++i;
    }
  }
  AppendRawText(out, raw.substr(runStart));
  return out;
}

void TxmlParser::Clear() {
  root_.reset();
  current_ = nullptr;
  currentPath_.clear();
  elementCount_ = 0;
  maxDepth_ = 0;
  unclosedElements_ = 0;
  parseError_.clear();
  ResetIteration();
}

void TxmlParser::ResetIteration() {
  childIndex_ = 0;
  found_ = nullptr;
}

int TxmlParser::LoadFromFile(const std::string& fileName) {
  std::error_code error;
  // The error code overload keeps a bad path from throwing, and directories are turned away before
  // any read. A result of 0 can also mean an empty file; only a refused document leaves ParseError
  // set.
  const std::optional<std::string> bytes =
      std::filesystem::is_regular_file(fileName, error) ? TryReadWholeFileText(fileName) : std::nullopt;
  if (!bytes) {
    Clear();
    return 0;
  }
  const int lines = ParseLines(SplitLines(*bytes));
  if (!parseError_.empty()) WriteLog(LogError, fileName + ": " + parseError_);
  return lines;
}

int TxmlParser::ParseLines(const std::vector<std::string>& lines) {
  Clear();
  root_ = std::make_unique<Txmlobj>();
  // Node and depth live outside the loop, so an element may be opened on one line and closed on a
  // later one.
  Txmlobj* node = root_.get();
  int depth = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!ParseLine(lines[i], node, depth)) {
      Clear();
      // Set after Clear, which would otherwise wipe the message.
      parseError_ = "XML document nested deeper than " + std::to_string(MaxXmlDepth) + " elements (line " +
                    std::to_string(i + 1) + "); it is not read";
      return 0;
    }
  }
  unclosedElements_ = depth;
  // The empty path matches the root's empty name, which makes the root current with the path "/".
  SelectPath("");
  return static_cast<int>(lines.size());
}

bool TxmlParser::ParseLine(std::string_view line, Txmlobj*& node, int& depth) {
  while (!line.empty()) {
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    while (!line.empty() && line.front() == '\t') line.remove_prefix(1);
    if (line.empty()) return true;
    if (line.front() == '<') {
      const auto end = TagEnd(line);
      // An unfinished or empty tag: the rest of the line is not readable.
      if (end == std::string_view::npos || end < 2) return true;
      // The end is at least 2 here, so the tag has a first character to look at.
      const auto tag = line.substr(1, end - 1);
      line.remove_prefix(end + 1);
      if (tag.front() == '/') {
        // The closing name is not compared with the open element. At the root a surplus closing
        // tag is ignored, so depth cannot drop below 0.
        if (node->Parent) {
          node = node->Parent;
          --depth;
        }
      } else if (tag.front() != '?' && tag.front() != '!') {
        if (depth >= MaxXmlDepth) return false;
        OpenElement(tag, node, depth);
      }
      continue;
    }
    const auto end = line.find('<');
    const auto text = line.substr(0, end);
    // Each run of text replaces the one before: <a>x<b>1</b>y</a> leaves "y" in a. Blanks before
    // the text are already gone, those behind it are kept.
    node->Value = XmlDecodeText(text);
    line.remove_prefix(text.size());
  }
  return true;
}

// Moves the caller's insertion point into the new element, where it stays until a closing tag. The
// tag a b="1" gives the name "a" and the attribute line b=1.
void TxmlParser::OpenElement(std::string_view tag, Txmlobj*& node, int& depth) {
  const auto blank = tag.find(' ');
  node = node->AddChild(std::string(tag.substr(0, blank)));
  if (blank != std::string_view::npos) {
    for (const auto piece : SplitAttributes(tag.substr(blank + 1))) AppendAttribute(*node, piece);
  }
  ++elementCount_;
  maxDepth_ = std::max(maxDepth_, ++depth);
}

bool TxmlParser::SelectPath(std::string_view path) {
  ResetIteration();
  currentPath_.clear();
  if (!root_) return false;
  auto parts = SplitPath(path);
  Txmlobj* node = root_.get();
  // Collected locally and stored only once every part is found, so a failed search leaves no
  // partial path.
  std::string selected;
  auto part = parts.begin();
  if (SameName(*part, node->Name)) {
    selected = "/" + node->Name;
    ++part;
  }
  for (; part != parts.end(); ++part) {
    node = FindChild(node, *part);
    if (!node) return false;
    selected += "/" + node->Name;
  }
  current_ = node;
  currentPath_ = std::move(selected);
  return true;
}

bool TxmlParser::ForcePath(std::string_view path) {
  ResetIteration();
  if (!root_) root_ = std::make_unique<Txmlobj>();
  Txmlobj* node = root_.get();
  currentPath_.clear();
  for (const auto part : SplitPath(path)) {
    // An element without a name could not be written.
    if (part.empty()) continue;
    // Existing nodes are reused, and since empty parts are skipped, "/a//b" and "a/b" lead to the
    // same node.
    Txmlobj* child = FindChild(node, part);
    node = child ? child : node->AddChild(std::string(part));
    currentPath_ += "/" + node->Name;
  }
  if (currentPath_.empty()) currentPath_ = "/";
  current_ = node;
  return true;
}

bool TxmlParser::FindFirstChild(std::string_view name) {
  childIndex_ = 0;
  // The filter stays in force for later FindNextChild calls; an empty name matches every child.
  nameFilter_ = name;
  return FindNextChild();
}

bool TxmlParser::FindNextChild() {
  found_ = nullptr;
  if (!current_) return false;
  const auto& children = current_->Children;
  while (childIndex_ < static_cast<int>(children.size())) {
    // The index moves on before the test, so the next call resumes behind this child. Children
    // appended meanwhile are still visited.
    Txmlobj* child = children[static_cast<std::size_t>(childIndex_++)].get();
    if (nameFilter_.empty() || SameName(child->Name, nameFilter_)) {
      found_ = child;
      return true;
    }
  }
  return false;
}

std::string TxmlParser::GetChildAttribute(std::string_view name) const {
  if (!found_) return {};
  for (const auto& line : found_->Attributes) {
    const auto equals = line.find('=');
    if (SameName(std::string_view(line).substr(0, equals), name)) return line.substr(equals + 1);
  }
  return {};
}

std::string TxmlParser::ReadString(std::string_view path) const {
  const Txmlobj* node = ReadBase();
  if (!node) return {};
  // An empty path means the base node itself; split, it would be a search for a nameless child.
  if (!path.empty()) {
    for (const auto part : SplitPath(path)) {
      node = FindChild(node, part);
      if (!node) return {};
    }
  }
  return node->Value;
}

int TxmlParser::ReadInteger(std::string_view path) const {
  const std::string text = ReadString(path);
  auto digits = TrimBlanks(text);
  // std::from_chars takes no plus sign. The whole text must be a number that fits: " +42 " gives
  // 42, while "12px" or an overflow gives 0.
  if (digits.starts_with('+')) digits.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return error == std::errc() && end == digits.data() + digits.size() ? value : 0;
}

double TxmlParser::ReadFloat(std::string_view path) const {
  std::string text(TrimBlanks(ReadString(path)));
  // Accepts a decimal comma whatever the locale: "1,5" gives 1.5. Grouped digits fail, as
  // "1,234.5" becomes "1.234.5", is not consumed to its end and gives 0.
  std::ranges::replace(text, ',', '.');
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

bool TxmlParser::ReadBool(std::string_view path) const {
  const std::string text = ReadString(path);
  return text == "1" || SameName(text, "true") || SameName(text, "yes");
}

// Adds without looking for a sibling of the same name, unlike ForcePath, so repeated entries are
// possible.
bool TxmlParser::AddNode(std::string_view name) {
  Txmlobj* base = ReadBase();
  if (!base) return false;
  current_ = base->AddChild(std::string(name));
  currentPath_ += "/" + current_->Name;
  return true;
}

// Looks below the current node, not the found child, and replaces the running search: name filter,
// position and found child all change. The second search after an append makes the new child the
// found one.
bool TxmlParser::WriteString(std::string_view name, std::string_view value, bool create) {
  if (!FindFirstChild(name) && create && current_) {
    current_->AddChild(std::string(name));
    FindFirstChild(name);
  }
  if (!found_) return false;
  found_->Value = value;
  return true;
}

bool TxmlParser::WriteInteger(std::string_view name, int value, bool create) {
  return WriteString(name, std::to_string(value), create);
}

// Without a precision, std::to_chars gives the shortest text that reads back as the same double,
// in at most 24 characters. It adds no terminating zero, so the length comes from the end pointer.
bool TxmlParser::WriteFloat(std::string_view name, double value, bool create) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return WriteString(name, std::string_view(text, static_cast<std::size_t>(result.ptr - text)),
                     create);
}

bool TxmlParser::WriteBool(std::string_view name, bool value, bool create) {
  return WriteString(name, value ? "1" : "0", create);
}

bool TxmlParser::SaveToFile(const std::string& fileName, bool overwrite) const {
  std::error_code error;
  if (!overwrite && std::filesystem::exists(fileName, error)) return false;
  // Must come before AppendElementLines, whose recursion has no limit of its own; nodes added in
  // code are not counted by the parser's check.
  if (root_ && TreeDepth(*root_) > MaxXmlDepth) {
    WriteLog(LogError, "cannot write " + fileName + ": the XML document is nested deeper than " +
                           std::to_string(MaxXmlDepth) + " elements");
    return false;
  }
  std::vector<std::string> lines = {"<?xml version='1.0' encoding='UTF-8' ?>"};
  if (root_) {
    // Starts at the root's children, as the root has no name to write. With no root the file holds
    // only the declaration.
    for (const auto& child : root_->Children) AppendElementLines(*child, 0, lines);
  }
  std::string bytes;
  for (const auto& line : lines) bytes += line + "\r\n";
  const TReplaceResult result = ReplaceFile(fileName, bytes);
  if (!result.Replaced()) WriteLog(LogError, result.Error);
  return result.Replaced();
}

}  // namespace qv
