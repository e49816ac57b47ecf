#pragma once
// Child processes for the tests that need several processes at once (shared files, kills),
// and waiting for what another process does meanwhile.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/core/whole_file.h"

namespace qv {

// Child processes started through the gate wait until it opens, so that they run at once.
class StartGate {
public:
  StartGate() {
    if (pipe(fds_) != 0) throw std::runtime_error("pipe failed");
  }
  ~StartGate() { Open(); }
  StartGate(const StartGate&) = delete;
  StartGate& operator=(const StartGate&) = delete;

  // The child exits with 0 when `work` returns true.
  pid_t Start(const std::function<bool()>& work) {
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds_[1]);
      char byte;
      while (read(fds_[0], &byte, 1) > 0) {
      }
      bool ok = false;
      try {
        ok = work();
      } catch (...) {
      }
      _exit(ok ? 0 : 1);
    }
    return pid;
  }

  void Open() {
    for (int& fd : fds_) {
      if (fd >= 0) close(fd);
      fd = -1;
    }
  }

private:
  int fds_[2];
};

// The child's exit code; -1 when it did not exit by itself (a signal ended it).
inline int ExitCode(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Polls done() every few milliseconds until it holds or the seconds have passed, for what
// another process does meanwhile; false on the time-out.
inline bool WaitUntil(const std::function<bool()>& done, int seconds = 10) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// What another process has written to path so far; empty while there is no such file yet.
inline std::string TextSoFar(const std::string& path) {
  try {
    return ReadWholeFileText(path);
  } catch (const EFileReadError& error) {
    if (error.Missing) return {};
    throw;
  }
}

}  // namespace qv
