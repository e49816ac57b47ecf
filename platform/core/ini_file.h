#pragma once
// An INI file as the platform's profile functions see it: "[section]" lines and "key=value"
// lines below them; section and key names match without regard to letter case and keep the
// spelling they were first written with. The file is read whole when the object is made and
// written back whole by UpdateFile (platform/core/replace_file.h). Text is kept in the file's code page (Windows-1252) and handed out as UTF-8.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qv {

class TIniFile {
public:
  // A missing or unreadable file reads as empty.
  explicit TIniFile(std::string FileName);

  const std::string& FileName() const { return fileName_; }
  std::vector<std::string> ReadSections() const;
  bool SectionExists(const std::string& Section) const;
  bool ValueExists(const std::string& Section, const std::string& Key) const;
  std::string ReadString(const std::string& Section, const std::string& Key, const std::string& Default) const;
  // A value that is not a whole number gives the default.
  std::int32_t ReadInteger(const std::string& Section, const std::string& Key, std::int32_t Default) const;
  void WriteString(const std::string& Section, const std::string& Key, const std::string& Value);
  void WriteInteger(const std::string& Section, const std::string& Key, std::int32_t Value);
  void EraseSection(const std::string& Section);
  // False when the file cannot be written.
  bool UpdateFile() const;

private:
  struct TSection {
    std::string Name;
    std::vector<std::pair<std::string, std::string>> Values;
  };
  const TSection* Find(const std::string& Section) const;
  TSection& Force(const std::string& Section);

  std::string fileName_;
  std::vector<TSection> sections_;
};

}  // namespace qv
