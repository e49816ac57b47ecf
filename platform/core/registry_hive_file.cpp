/*
 * Caches one hive file as a key tree and keeps the cache in step with the disk. Each access
 * compares the file's identity with the one remembered from the last load or save and parses again
 * only when they differ. Changes edit the tree under both the object's mutex and a lock file, then
 * write the whole tree out. A load that finds damage under the lock moves the file away and saves
 * what was parsed.
 */
#include "platform/core/registry_hive_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>

#include "platform/core/clock.h"
#include "platform/core/diagnostics.h"
#include "platform/core/regedit4.h"
#include "platform/core/replace_file.h"

namespace qv {
namespace {

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

std::string LastError() { return std::strerror(errno); }

// An exclusive advisory lock held while the object lives; not held when the lock file cannot be
// opened (for instance in a folder that does not exist yet).
class FileLock {
public:
  explicit FileLock(const std::string& path)
      : fd_(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    // A signal can interrupt the wait, so EINTR tries again; another error gives the lock up.
    while (fd_ >= 0 && flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        close(fd_);
        fd_ = -1;
      }
    }
  }
  ~FileLock() {
    if (fd_ >= 0) close(fd_);  // closing releases the lock
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool Held() const { return fd_ >= 0; }

private:
  int fd_;
};

// A read may return fewer bytes than asked, so only 0 ends the text. An error discards the part
// already read, which would otherwise be parsed as a shortened hive.
std::optional<std::string> ReadAll(int fd) {
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got == 0) return text;
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

std::string UtcStamp() {
  const std::time_t seconds = static_cast<std::time_t>(DateTimeToUnixMilliseconds(NowUtc()) / 1000);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
  return text;
}

}  // namespace

bool TRegHiveFile::Identity::operator==(const Identity& other) const {
  return device == other.device && inode == other.inode && size == other.size &&
         modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

TRegHiveFile::TRegHiveFile(std::string path, std::string hiveName)
    : path_(std::move(path)), hiveName_(std::move(hiveName)) {
  Reset();
}

TRegHiveFile::~TRegHiveFile() {
  if (heldFd_ >= 0) close(heldFd_);
}

// After a failed load `visit` gets an empty tree. It runs under `mutex_`, so it must not call back
// into this object.
void TRegHiveFile::Read(const std::function<void(const TRegKey&)>& visit) {
  std::lock_guard guard(mutex_);
  if (Changed()) {
    const FileLock lock(path_ + ".lock");
    Load(lock.Held());
  }
  visit(*root_);
}

bool TRegHiveFile::Modify(const std::function<bool(TRegKey&)>& change) {
  const std::string folder = std::filesystem::path(path_).parent_path().string();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    PlatformLog(LogError,
                "cannot create the registry folder " + Quoted(folder) + ": " + error.message());
    return false;
  }
  std::lock_guard guard(mutex_);
  // The lock has its own file because a save renames a new file over the hive, and a lock on the
  // replaced inode would not stop a process that opens the new one.
  const FileLock lock(path_ + ".lock");
  if (!lock.Held()) {
    PlatformLog(LogError, "cannot lock the registry hive " + Quoted(path_) + ": " + LastError());
    return false;
  }
  // Checked only once the lock is held; a save by another process just before that would otherwise
  // go unnoticed and be overwritten.
  if (Changed() && !Load(true)) return false;
  // A `change` that returns false must leave the tree as it was, since the tree stays cached
  // unsaved.
  if (!change(*root_)) return true;
  return Save();
}

std::optional<TRegHiveFile::Identity> TRegHiveFile::CurrentIdentity() const {
  struct stat info {};
  if (stat(path_.c_str(), &info) != 0) return std::nullopt;
  return Identity{info.st_dev, info.st_ino, info.st_size, info.st_mtim};
}

// A missing file has no identity, so after loading one both optionals are empty and equal, and
// nothing is loaded again until a file appears.
bool TRegHiveFile::Changed() const { return !loaded_ || CurrentIdentity() != identity_; }

bool TRegHiveFile::Load(bool locked) {
  const int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    Reset();
    Hold(-1, std::nullopt);
    return true;
  }
  struct stat info {};
  std::optional<std::string> text;
  // The identity comes from the open descriptor, so it describes the file being read even if
  // another is renamed to the path meanwhile.
  if (fd >= 0 && fstat(fd, &info) == 0) text = ReadAll(fd);
  if (!text) {
    PlatformLog(LogError, "cannot read the registry hive " + Quoted(path_) + ": " + LastError());
    if (fd >= 0) close(fd);
    Reset();
    loaded_ = false;  // try again next time; never save over a file that could not be read
    return false;
  }
  // Must precede the damage handling: SetAside may save and record a newer descriptor and
  // identity, which these would then overwrite.
  Hold(fd, Identity{info.st_dev, info.st_ino, info.st_size, info.st_mtim});
  TRegedit4Content content = ParseRegedit4(*text, hiveName_);
  root_ = std::move(content.root);
  if (content.damage) {
    const TRegedit4Damage& damage = *content.damage;
    std::string report = "registry hive " + Quoted(path_) + " is damaged (line " +
                         std::to_string(damage.line) + ": " + damage.reason + ", " +
                         std::to_string(damage.skippedLines) + " line(s) skipped)";
    if (locked) {
      SetAside(report);
    } else {
      PlatformLog(LogError, report + "; using what could be read");
    }
  }
  return true;
}

void TRegHiveFile::SetAside(const std::string& damage) {
  const std::string aside = AsidePath();
  // Moved before saving, so that Save writes a new file and the damaged bytes survive; if the move
  // fails, the save is skipped.
  if (rename(path_.c_str(), aside.c_str()) != 0) {
    PlatformLog(LogError, damage + "; it could not be kept aside (" + LastError() +
                              "), using what could be read");
    return;
  }
  PlatformLog(LogError,
              damage + "; kept as " + Quoted(aside) + ", going on with what could be read");
  Save();
}

std::string TRegHiveFile::AsidePath() const {
  const std::string base = path_ + ".damaged-" + UtcStamp();
  std::string candidate = base;
  std::error_code error;
  // Files set aside within the same second share a stamp: the first takes the plain name, the next
  // ends in "-2", then "-3".
  for (int n = 2; std::filesystem::exists(candidate, error); ++n) {
    candidate = base + "-" + std::to_string(n);
  }
  return candidate;
}

// After a failure the next access loads the file again, which drops the unsaved change from the
// tree.
bool TRegHiveFile::Save() {
  const TReplaceResult result = ReplaceFile(path_, FormatRegedit4(*root_, hiveName_));
  // Held open, so that the identity stays the file's own; no process replaces it under our lock.
  const int fd = result.Replaced() ? open(path_.c_str(), O_RDONLY | O_CLOEXEC) : -1;
  struct stat info {};
  if (fd < 0 || fstat(fd, &info) != 0) {
    PlatformLog(LogError, result.Replaced() ? "cannot open the saved registry hive " + Quoted(path_) + ": " + LastError()
                                            : "cannot save the registry hive: " + result.Error);
    if (fd >= 0) close(fd);
    loaded_ = false;  // the content in memory is not what the file holds
    return false;
  }
  Hold(fd, Identity{info.st_dev, info.st_ino, info.st_size, info.st_mtim});
  return true;
}

void TRegHiveFile::Hold(int fd, const std::optional<Identity>& identity) {
  if (heldFd_ >= 0) close(heldFd_);
  heldFd_ = fd;
  identity_ = identity;
  loaded_ = true;
}

void TRegHiveFile::Reset() {
  root_ = std::make_unique<TRegKey>();
  root_->name = hiveName_;
}

TRegHiveFile& HiveFileAt(const std::string& path, const std::string& hiveName) {
  static std::mutex lock;
  static std::map<std::string, std::unique_ptr<TRegHiveFile>> files;
  std::lock_guard guard(lock);
  // Entries are never removed, so the returned reference stays valid. Paths compare as text, and
  // `hiveName` counts only on the first call for a path.
  auto& file = files[path];
  if (!file) file = std::make_unique<TRegHiveFile>(path, hiveName);
  return *file;
}

}  // namespace qv
