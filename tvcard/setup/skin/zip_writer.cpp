/*
 * Builds the archive in memory terms first and writes it in zip_close, so each way out before that
 * discards the archive.
 */
#include "tvcard/setup/skin/zip_writer.h"

#include <zip.h>

namespace qv {

bool WriteZipArchive(const std::string& path, const CZipEntries& entries) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) return false;
  for (const auto& [name, bytes] : entries) {
    // The buffers live in entries until zip_close has written them.
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    if (source == nullptr) {
      zip_discard(archive);
      return false;
    }
    // On success the archive owns the source; on failure it is still ours to free. A repeated name
    // replaces the earlier entry.
    if (zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
      zip_source_free(source);
      zip_discard(archive);
      return false;
    }
  }
  if (zip_close(archive) != 0) {
    // A failed close leaves the archive open, so it still has to be released.
    zip_discard(archive);
    return false;
  }
  return true;
}

}  // namespace qv
