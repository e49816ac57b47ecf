/*
 * Wraps a libzip handle that is opened read-only in the constructor and given back in the
 * destructor. Listing and reading both filter names through IsPlainEntryName, and Extract goes
 * through Read, so it is bound by the same name and size rules.
 */
#include "tvcard/setup/skin/unzip_archive.h"

#include <fnmatch.h>
#include <zip.h>

#include "platform/core/replace_file.h"

namespace qv {

CUnzipArchive::CUnzipArchive(const std::string& path) {
  int error = 0;
  // On failure the handle is null and the error code is dropped; the methods that use the archive
  // test for null themselves.
  archive_ = zip_open(path.c_str(), ZIP_RDONLY, &error);
}

CUnzipArchive::~CUnzipArchive() {
  // Discarding closes the archive without writing anything back.
  if (archive_ != nullptr) zip_discard(archive_);
}

bool CUnzipArchive::IsPlainEntryName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

std::vector<std::string> CUnzipArchive::EntryNames(const std::string& mask) const {
  std::vector<std::string> names;
  if (archive_ == nullptr) return names;
  const zip_int64_t count = zip_get_num_entries(archive_, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(i), 0);
    if (name == nullptr || !IsPlainEntryName(name)) continue;
    if (fnmatch(mask.c_str(), name, FNM_CASEFOLD) == 0) names.emplace_back(name);
  }
  return names;
}

std::optional<std::string> CUnzipArchive::Read(const std::string& name) const {
  if (archive_ == nullptr || !IsPlainEntryName(name)) return std::nullopt;
  zip_stat_t stat;
  zip_stat_init(&stat);
  // The size must be known and within the limit before the buffer below is allocated from it.
  if (zip_stat(archive_, name.c_str(), 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0 ||
      stat.size > MaxEntrySize) {
    return std::nullopt;
  }
  zip_file_t* file = zip_fopen(archive_, name.c_str(), 0);
  if (file == nullptr) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(stat.size), '\0');
  const zip_int64_t read = bytes.empty() ? 0 : zip_fread(file, bytes.data(), bytes.size());
  zip_fclose(file);
  // An error gives -1 and a damaged entry may end early; either way no partial bytes are returned.
  if (read != static_cast<zip_int64_t>(bytes.size())) return std::nullopt;
  return bytes;
}

bool CUnzipArchive::Extract(const std::string& name, const std::string& folder) const {
  const std::optional<std::string> bytes = Read(name);
  return bytes && ReplaceFile(folder + "/" + name, *bytes, {}, TReplaceSync::ToProcesses).Replaced();
}

}  // namespace qv
