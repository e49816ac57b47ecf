/*
 * Lets one holder at a time own a named lock, kept as an exclusive flock on a file in the user's
 * configuration folder. The constructor tries once without waiting and keeps the descriptor open
 * for as long as the lock is held. The file itself stays on disk, since the lock on it is what
 * counts.
 */
#include "platform/core/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/core/diagnostics.h"
#include "platform/core/paths.h"

namespace qv {

namespace {

int OpenLockFile(const std::string& path) {
  // O_CLOEXEC keeps a program started by exec from inheriting the descriptor, and the lock with
  // it.
  return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

}  // namespace

std::string TInstanceLock::LockFilePath(const std::string& name) {
  const std::string config = GetUserConfigFolder();
  return config.empty() ? std::string() : config + "/quorvane/" + name + ".lock";
}

TInstanceLock::TInstanceLock(const std::string& name) : path_(LockFilePath(name)) {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ignored);
  fd_ = OpenLockFile(path_);
  if (fd_ < 0) {
    PlatformLog(LogWarning, "instance lock " + path_ + " cannot be opened");
    return;
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    // Only EWOULDBLOCK means that someone else holds the lock; other failures are logged instead.
    alreadyExists_ = errno == EWOULDBLOCK;
    if (!alreadyExists_) PlatformLog(LogWarning, "instance lock " + path_ + " cannot be taken");
    ::close(fd_);
    fd_ = -1;
  }
}

TInstanceLock::~TInstanceLock() { Release(); }

void TInstanceLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the only descriptor drops the lock
  fd_ = -1;
}

// Probes through a descriptor of its own, so a lock held by this very object also counts as taken
// and must be released first.
bool TInstanceLock::WaitUntilFree(int timeoutMs) const {
  if (path_.empty()) return true;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const int fd = OpenLockFile(path_);
    if (fd < 0) return true;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    if (free) return true;
    // Checked after the attempt, so a timeout of 0 still tries once.
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace qv
