#include "platform/core/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <utility>

#include "platform/core/file_descriptor.h"

namespace qv {
namespace {

constexpr std::size_t RandomPartLength = 6;  // the "XXXXXX" of mkostemp
constexpr int CreateAttempts = 16;

std::mutex& HookLock() {
  static std::mutex lock;
  return lock;
}

TReplaceStepHook& Hook() {
  static TReplaceStepHook hook;
  return hook;
}

void Reached(TReplaceStep step) {
  TReplaceStepHook hook;
  {
    std::lock_guard guard(HookLock());
    hook = Hook();
  }
  if (hook) hook(step);
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

std::string Failure(const std::string& path, int error) {
  return "cannot write " + Quoted(path) + ": " + std::strerror(error);
}

std::string KindOfNonRegular(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "a named pipe or socket";
}

struct TFolderAndName {
  std::string folder;
  std::string name;
};

TFolderAndName Split(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

std::string TemporaryPrefix(const std::string& name) { return "." + name + ".tmp-"; }

void LockExclusive(int fd) {
  // Without lock support the file is only unprotected from a sweep that cannot lock it either.
  while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
}

// A new, empty temporary file beside `path`, locked for as long as the returned descriptor is
// open; -1 with errno set when none could be made.
int CreateTemporary(const std::string& path, std::string& temporary) {
  const TFolderAndName parts = Split(path);
  for (int attempt = 0; attempt < CreateAttempts; ++attempt) {
    std::string pattern = parts.folder + "/" + TemporaryPrefix(parts.name) + "XXXXXX";
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    LockExclusive(fd);
    // A sweep may have removed the file between its creation and the lock.
    struct stat info {};
    if (fstat(fd, &info) == 0 && info.st_nlink > 0) {
      temporary = std::move(pattern);
      return fd;
    }
    close(fd);
  }
  errno = EAGAIN;
  return -1;
}

// Removes the temporary files of `path` whose writer is gone: their lock can be taken.
void SweepTemporaries(const std::string& path) {
  const TFolderAndName parts = Split(path);
  const std::string prefix = TemporaryPrefix(parts.name);
  DIR* folder = opendir(parts.folder.c_str());
  if (!folder) return;
  const int folderFd = dirfd(folder);
  while (const dirent* entry = readdir(folder)) {
    const std::string_view name = entry->d_name;
    if (name.size() != prefix.size() + RandomPartLength || !name.starts_with(prefix)) continue;
    const TFileDescriptor fd(openat(folderFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat held {}, named {};
    if (fd.Get() < 0 || fstat(fd.Get(), &held) != 0 || !S_ISREG(held.st_mode) ||
        flock(fd.Get(), LOCK_EX | LOCK_NB) != 0)
      continue;
    // Only while the name still stands for the locked file: nobody can take it over then.
    if (fstatat(folderFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == held.st_dev && named.st_ino == held.st_ino)
      unlinkat(folderFd, entry->d_name, 0);
  }
  closedir(folder);
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t put = write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      if (put == 0) errno = EIO;
      return false;
    }
    bytes = bytes.subspan(static_cast<std::size_t>(put));
  }
  return true;
}

bool CopyAll(int from, int to) {
  std::uint8_t buffer[65536];
  for (;;) {
    const ssize_t got = read(from, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    if (!WriteAll(to, std::span(buffer, static_cast<std::size_t>(got)))) return false;
  }
}

// So that the renames survive a power cut as well; they are visible to every process already.
void SyncFolder(const std::string& path) {
  const TFileDescriptor fd(open(Split(path).folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Get() >= 0) fsync(fd.Get());
}

// Writes the bytes with the mode to a new temporary file beside `path`; an error text on failure,
// when no temporary file is left. `fd` holds the file (and its lock) open on success.
std::string WriteTemporary(const std::string& path, mode_t mode, const std::function<bool(int)>& fill,
                           TReplaceSync sync, std::string& temporary, int& fd) {
  fd = CreateTemporary(path, temporary);
  if (fd < 0) return Failure(path, errno);
  if (fill(fd) && fchmod(fd, mode) == 0 && (sync == TReplaceSync::ToProcesses || fsync(fd) == 0)) return {};
  const int error = errno;
  unlink(temporary.c_str());
  close(fd);
  fd = -1;
  return Failure(path, error);
}

// Replaces the backup with a flushed copy of the file at `path`; an error text on failure.
std::string ReplaceBackup(const std::string& path, const std::string& backupPath, TReplaceSync sync) {
  SweepTemporaries(backupPath);
  const TFileDescriptor old(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  if (old.Get() < 0 || fstat(old.Get(), &info) != 0) return Failure(backupPath, errno);
  if (!S_ISREG(info.st_mode)) return Failure(backupPath, EINVAL);
  std::string temporary;
  int fd = -1;
  std::string error = WriteTemporary(
      backupPath, info.st_mode & 0777, [&](int to) { return CopyAll(old.Get(), to); }, sync, temporary, fd);
  if (!error.empty()) return error;
  const TFileDescriptor held(fd);
  Reached(TReplaceStep::BackupWritten);
  if (rename(temporary.c_str(), backupPath.c_str()) != 0) {
    error = Failure(backupPath, errno);
    unlink(temporary.c_str());
    return error;
  }
  Reached(TReplaceStep::BackupReplaced);
  return {};
}

}  // namespace

TReplaceResult ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes,
                           const std::string& backupPath, TReplaceSync sync) {
  TReplaceResult result;
  struct stat old {};
  const bool exists = lstat(path.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return {Failure(path, errno), {}};
  if (exists && !S_ISREG(old.st_mode)) {
    result.Error = "cannot write " + Quoted(path) + ": it is " + KindOfNonRegular(old.st_mode) +
                   ", not a regular file; it is left as it is";
    return result;
  }
  SweepTemporaries(path);
  std::string temporary;
  int fd = -1;
  result.Error = WriteTemporary(
      path, exists ? old.st_mode & 0777 : 0600, [&](int to) { return WriteAll(to, bytes); }, sync, temporary, fd);
  if (!result.Replaced()) return result;
  // Closed only after the rename, so that no sweep takes the file while it is on its way.
  const TFileDescriptor held(fd);
  Reached(TReplaceStep::TemporaryWritten);
  if (exists && !backupPath.empty()) result.BackupError = ReplaceBackup(path, backupPath, sync);
  if (rename(temporary.c_str(), path.c_str()) != 0) {
    result.Error = Failure(path, errno);
    unlink(temporary.c_str());
    return result;
  }
  Reached(TReplaceStep::TargetReplaced);
  if (sync == TReplaceSync::ToDisc) SyncFolder(path);
  return result;
}

TReplaceResult ReplaceFile(const std::string& path, std::string_view bytes, const std::string& backupPath,
                           TReplaceSync sync) {
  return ReplaceFile(path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                     backupPath, sync);
}

TReplaceStepHook SetReplaceStepHook(TReplaceStepHook hook) {
  std::lock_guard guard(HookLock());
  return std::exchange(Hook(), std::move(hook));
}

std::string BackupFailureText(const std::string& BackupFileName, const std::string& BackupError) {
  return "cannot keep the previous generation as " + BackupFileName + " (" + BackupError + ")";
}

}  // namespace qv
