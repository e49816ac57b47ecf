/*
 * Holds an INI file as an ordered list of sections, each with an ordered list of key and value
 * pairs. The constructor parses the file once, the write and erase methods change only the list,
 * and UpdateFile rebuilds the whole text from it. Comments, blank lines and lines before the first
 * section are not kept in the list, so a saved file no longer has them.
 */
#include "platform/core/ini_file.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/replace_file.h"
#include "platform/core/text.h"

namespace qv {
namespace {

std::string TrimmedOf(const std::string& Text) {
  // The carriage return counts as blank because getline on a binary stream leaves it at the end of
  // a CRLF line.
  const auto first = Text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const auto last = Text.find_last_not_of(" \t\r");
  return Text.substr(first, last - first + 1);
}

}  // namespace

TIniFile::TIniFile(std::string FileName) : fileName_(std::move(FileName)) {
  std::ifstream in(fileName_, std::ios::binary);
  std::string line;
  TSection* current = nullptr;
  while (std::getline(in, line)) {
    const std::string text = TrimmedOf(Win1252ToUtf8(line));
    // A semicolon starts a comment only at the front of a line; further on it is part of the
    // value.
    if (text.empty() || text[0] == ';') continue;
    if (text.front() == '[' && text.back() == ']') {
      // Force may move the sections when the list grows, so current is taken anew from its result.
      // A section name met again leads back to the first entry, which gathers the keys of both.
      current = &Force(TrimmedOf(text.substr(1, text.size() - 2)));
      continue;
    }
    // The first equals sign splits the line: "a=b=c" gives key "a" and value "b=c".
    const auto equals = text.find('=');
    if (current == nullptr || equals == std::string::npos || equals == 0) continue;
    const std::string key = TrimmedOf(text.substr(0, equals));
    // Of repeated keys the first one wins.
    if (!ValueExists(current->Name, key)) current->Values.emplace_back(key, TrimmedOf(text.substr(equals + 1)));
  }
}

const TIniFile::TSection* TIniFile::Find(const std::string& Section) const {
  const auto found = std::find_if(sections_.begin(), sections_.end(),
                                  [&](const TSection& each) { return SameTextAscii(each.Name, Section); });
  return found == sections_.end() ? nullptr : &*found;
}

// The reference holds only until a section is added or erased.
TIniFile::TSection& TIniFile::Force(const std::string& Section) {
  if (const TSection* found = Find(Section)) return const_cast<TSection&>(*found);
  sections_.push_back({Section, {}});
  return sections_.back();
}

std::vector<std::string> TIniFile::ReadSections() const {
  std::vector<std::string> names;
  for (const TSection& section : sections_) names.push_back(section.Name);
  return names;
}

bool TIniFile::SectionExists(const std::string& Section) const { return Find(Section) != nullptr; }

bool TIniFile::ValueExists(const std::string& Section, const std::string& Key) const {
  const TSection* section = Find(Section);
  return section != nullptr && std::any_of(section->Values.begin(), section->Values.end(),
                                           [&](const auto& value) { return SameTextAscii(value.first, Key); });
}

std::string TIniFile::ReadString(const std::string& Section, const std::string& Key, const std::string& Default) const {
  const TSection* section = Find(Section);
  if (section == nullptr) return Default;
  for (const auto& [key, value] : section->Values) {
    if (SameTextAscii(key, Key)) return value;
  }
  return Default;
}

std::int32_t TIniFile::ReadInteger(const std::string& Section, const std::string& Key, std::int32_t Default) const {
  const std::string text = ReadString(Section, Key, "");
  // A missing key and an empty value look alike here, and both give the default.
  if (text.empty()) return Default;
  std::istringstream in(text);
  std::int64_t value = 0;
  // Reading 64 bits first lets the range check see 2147483648 and refuse it. For "12x" the stream
  // stops before its end, so eof is false and the default is returned.
  if (!(in >> value) || !in.eof() || value < INT32_MIN || value > INT32_MAX) return Default;
  return static_cast<std::int32_t>(value);
}

void TIniFile::WriteString(const std::string& Section, const std::string& Key, const std::string& Value) {
  TSection& section = Force(Section);
  for (auto& [key, value] : section.Values) {
    // An existing key keeps its place and spelling; only its value changes.
    if (SameTextAscii(key, Key)) {
      value = Value;
      return;
    }
  }
  section.Values.emplace_back(Key, Value);
}

void TIniFile::WriteInteger(const std::string& Section, const std::string& Key, std::int32_t Value) {
  WriteString(Section, Key, std::to_string(Value));
}

void TIniFile::EraseSection(const std::string& Section) {
  std::erase_if(sections_, [&](const TSection& each) { return SameTextAscii(each.Name, Section); });
}

bool TIniFile::UpdateFile() const {
  std::string content;
  for (const TSection& section : sections_) {
    content += "[" + section.Name + "]\r\n";
    for (const auto& [key, value] : section.Values) content += key + "=" + value + "\r\n";
    content += "\r\n";
  }
  return ReplaceFile(fileName_, Utf8ToWin1252(content)).Replaced();
}

}  // namespace qv
