#pragma once
// A zip archive opened for reading. Only entries with a plain file name are offered: a name
// with a folder part ("/" or "\") or one of "." and ".." is never listed, read or extracted,
// so that nothing of an archive can land outside the folder it is extracted into.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct zip;

namespace qv {

class CUnzipArchive {
public:
  // Entries larger than this are left alone: a skin holds small pictures and one INI file.
  static constexpr std::uint64_t MaxEntrySize = 32u << 20;

  explicit CUnzipArchive(const std::string& path);
  ~CUnzipArchive();
  CUnzipArchive(const CUnzipArchive&) = delete;
  CUnzipArchive& operator=(const CUnzipArchive&) = delete;

  // Whether the archive could be opened and read.
  bool Readable() const { return archive_ != nullptr; }
  // The plain entry names that match the wildcard mask ("*", "?"; letter case ignored), in
  // archive order.
  std::vector<std::string> EntryNames(const std::string& mask) const;
  // The bytes of the named entry (exact name); none when it is missing, refused or unreadable.
  std::optional<std::string> Read(const std::string& name) const;
  // Writes the named entry into folder under its own name, replacing a file of that name.
  bool Extract(const std::string& name, const std::string& folder) const;

  static bool IsPlainEntryName(const std::string& name);

private:
  zip* archive_ = nullptr;
};

}  // namespace qv
