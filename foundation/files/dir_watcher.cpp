#include "foundation/files/dir_watcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <utility>

namespace qv {
namespace {

constexpr std::uint32_t NameChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                      IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// Reads every pending event so the next wait blocks again.
void Drain(int fd) {
  std::array<char, 4096> buffer;
  while (read(fd, buffer.data(), buffer.size()) > 0) {
  }
}

}  // namespace

TDirWatcher::TDirWatcher(std::string folder, int roundMs)
    : Folder(std::move(folder)), roundMs_(roundMs), wakeFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

TDirWatcher::~TDirWatcher() {
  Terminate();
  WaitFor();
  if (wakeFd_ >= 0) close(wakeFd_);
}

void TDirWatcher::Terminate() {
  TThread::Terminate();
  if (wakeFd_ >= 0) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write(wakeFd_, &one, sizeof one);
  }
}

void TDirWatcher::Execute() {
  const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) return;
  if (inotify_add_watch(fd, Folder.c_str(), NameChanges) < 0) {
    close(fd);
    return;
  }
  std::array<pollfd, 2> waits{pollfd{fd, POLLIN, 0}, pollfd{wakeFd_, POLLIN, 0}};
  while (!Terminated()) {
    // Rounds are counted only while a change waits for quiet; a quiet folder is waited on
    // without end, so an idle program does not wake for it.
    const int result = poll(waits.data(), waits.size(), changed_ ? roundMs_ : -1);
    if (result > 0 && (waits[0].revents & POLLIN) != 0) {
      Drain(fd);
      changed_ = true;
      quietRounds_ = 0;
    } else if (result == 0) {
      ++quietRounds_;
    }
    if (changed_ && quietRounds_ >= 2 && !Terminated()) Synchronize([this] { DoChange(); });
  }
  if (changed_ && Enabled) Synchronize([this] { DoChange(); });
  close(fd);
}

void TDirWatcher::DoChange() {
  if (!Enabled) return;
  if (OnChange) OnChange(this);
  changed_ = false;
}

}  // namespace qv
