/*
 * Writes a data file by replacing the old one and, only if that fails, examines the target folder
 * to name the likely cause.
 */
#include "download/run/data_file_store.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/replace_file.h"

namespace qv {
namespace {

// Room for the bytes and the file system's own records of the new file.
constexpr std::uint64_t Slack = 64 * 1024;

// Free space is judged last, as a read-only folder may have plenty. Storing 1,000,000 bytes needs
// 1,065,536 free. A path without a folder part cannot be examined and gives File.
TStoreFault JudgeFolder(const std::string& path, std::size_t bytes) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  struct statvfs info {};
  if (statvfs(folder.c_str(), &info) != 0) return TStoreFault::File;
  if ((info.f_flag & ST_RDONLY) || access(folder.c_str(), W_OK) != 0) return TStoreFault::ReadOnly;
  if (static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize < bytes + Slack) return TStoreFault::DiscFull;
  return TStoreFault::File;
}

}  // namespace

TStoreOutcome StoreDataFile(const std::string& Path, std::span<const std::uint8_t> Bytes) {
  const TReplaceResult result = ReplaceFile(Path, Bytes);
  if (result.Replaced()) return {};
  return {JudgeFolder(Path, Bytes.size()), result.Error};
}

}  // namespace qv
