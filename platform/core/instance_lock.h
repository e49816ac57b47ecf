#pragma once
// One running instance per user and name, in place of a named mutex: an exclusive lock on
// "<user config>/quorvane/<name>.lock". The system drops the lock when the process ends, so a
// crashed instance never blocks the next start.
#include <string>

namespace qv {

class TInstanceLock {
public:
  // Takes the lock when it is free. When another process holds it, Acquired() is false and
  // AlreadyExists() true; when the lock file cannot be made at all, both are false (the caller
  // then runs as the only instance, as it would when a mutex could not be created).
  explicit TInstanceLock(const std::string& name);
  ~TInstanceLock();
  TInstanceLock(const TInstanceLock&) = delete;
  TInstanceLock& operator=(const TInstanceLock&) = delete;

  bool Acquired() const { return fd_ >= 0 && !alreadyExists_; }
  bool AlreadyExists() const { return alreadyExists_; }
  // Gives the lock up (an owner only).
  void Release();
  // Waits until no process holds the lock, polling, at most `timeoutMs`; true when it is free.
  // A second instance uses it to let the first one finish its shutdown.
  bool WaitUntilFree(int timeoutMs) const;

  static std::string LockFilePath(const std::string& name);

private:
  std::string path_;
  int fd_ = -1;
  bool alreadyExists_ = false;
};

}  // namespace qv
