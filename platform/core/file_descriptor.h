#pragma once
// An open file descriptor that is closed when it goes out of scope; -1 holds none.
#include <unistd.h>

namespace qv {

class TFileDescriptor {
public:
  explicit TFileDescriptor(int fd = -1) : fd_(fd) {}
  ~TFileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;

  int Get() const { return fd_; }

private:
  int fd_;
};

}  // namespace qv
