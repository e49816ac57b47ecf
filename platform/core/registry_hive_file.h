#pragma once
// One hive file shared by every process of the user: changes are made under an advisory lock
// on "<hive file>.lock", on the content read again when the file has changed, and saved through
// a temporary file in the same folder that is flushed and renamed into place, so a reader sees
// either the old or the new file, never a part of one. A damaged file is reported through the
// platform log, kept aside as "<hive file>.damaged-<UTC time>", and replaced by what could be
// read from it.
#include <sys/types.h>

#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/core/registry_tree.h"

namespace qv {

class TRegHiveFile {
public:
  TRegHiveFile(std::string path, std::string hiveName);
  ~TRegHiveFile();
  TRegHiveFile(const TRegHiveFile&) = delete;
  TRegHiveFile& operator=(const TRegHiveFile&) = delete;

  // Runs `visit` on the current content, read again first when the file has changed.
  void Read(const std::function<void(const TRegKey&)>& visit);
  // Runs `change` on the current content and saves it when `change` returns true. False when the
  // content could not be read or saved; the reason is in the log.
  bool Modify(const std::function<bool(TRegKey&)>& change);

private:
  struct Identity {
    dev_t device;
    ino_t inode;
    off_t size;
    timespec modified;
    bool operator==(const Identity& other) const;
  };

  std::optional<Identity> CurrentIdentity() const;
  bool Changed() const;
  bool Load(bool locked);
  bool Save();
  void Hold(int fd, const std::optional<Identity>& identity);
  void SetAside(const std::string& damage);
  std::string AsidePath() const;
  void Reset();

  const std::string path_;
  const std::string hiveName_;
  std::mutex mutex_;
  bool loaded_ = false;
  std::unique_ptr<TRegKey> root_;
  // The file last read or written stays open, so its inode cannot be reused by a later file and
  // the identity check cannot mistake a new file for it.
  int heldFd_ = -1;
  std::optional<Identity> identity_;
};

// The one object per hive file in this process.
TRegHiveFile& HiveFileAt(const std::string& path, const std::string& hiveName);

}  // namespace qv
