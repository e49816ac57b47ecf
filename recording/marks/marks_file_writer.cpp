/*
 * Replaces a file through a temporary one and two renames. WriteAndFlush must succeed before the
 * first rename, so that the final name is not given to bytes that may still be missing from the
 * disc. FlushFolderOf comes last, since it has to cover both renames.
 */
#include "recording/marks/marks_file_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace qv {
namespace {

// 0 or the error number.
int WriteAndFlush(const std::string& Name, const std::vector<std::uint8_t>& Bytes) {
  const int fd = open(Name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  int error = 0;
  // One write may take only part: after 4096 of 10000 bytes the next starts at offset 4096. An
  // interrupted call is simply repeated.
  for (std::size_t done = 0; done < Bytes.size() && error == 0;) {
    const ssize_t put = write(fd, Bytes.data() + done, Bytes.size() - done);
    if (put > 0) done += static_cast<std::size_t>(put);
    else if (errno != EINTR) error = errno;
  }
  if (error == 0 && fsync(fd) != 0) error = errno;
  // Closing can report a failure too, but an earlier error is kept as the cause.
  if (close(fd) != 0 && error == 0) error = errno;
  return error;
}

// So that the renames are on the disc as well.
void FlushFolderOf(const std::string& Name) {
  const std::filesystem::path folder = std::filesystem::path(Name).parent_path();
  // A bare "remarks.dat" has no parent path, so the current folder is flushed.
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

bool WriteMarksFile(const std::string& FileName, const std::string& BackupFileName,
                    const std::vector<std::uint8_t>& Bytes, std::string& Error) {
  if (FileName.empty()) {
    Error = "no file name";
    return false;
  }
  const std::string temporary = FileName + ".tmp";
  if (const int error = WriteAndFlush(temporary, Bytes); error != 0) {
    unlink(temporary.c_str());
    Error = std::strerror(error);
    return false;
  }
  // The error code overload does not throw; on a first save there is nothing to back up.
  std::error_code present;
  if (!BackupFileName.empty() && std::filesystem::exists(FileName, present) &&
      std::rename(FileName.c_str(), BackupFileName.c_str()) != 0) {
    Error = std::strerror(errno);
    unlink(temporary.c_str());
    return false;
  }
  if (std::rename(temporary.c_str(), FileName.c_str()) != 0) {
    Error = std::strerror(errno);
    unlink(temporary.c_str());
    return false;
  }
  FlushFolderOf(FileName);
  return true;
}

}  // namespace qv
