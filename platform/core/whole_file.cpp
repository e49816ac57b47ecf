/*
 * Reads files with plain POSIX calls. All the public functions go through ReadInto, which fills
 * the caller's buffer and raises through Fail; the Try functions turn that error into false or
 * nothing.
 */
#include "platform/core/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qv {
namespace {

// The error number comes in by value, so building the message cannot change it through errno.
[[noreturn]] void Fail(const char* what, const std::string& path, int error) {
  throw EFileReadError(std::string(what) + path + ": " + std::strerror(error), error,
                       error == ENOENT || error == ENOTDIR);
}

// Owns the descriptor, so it is closed on every way out of ReadInto, exceptions included.
class TDescriptor {
public:
  explicit TDescriptor(int fd) : fd_(fd) {}
  ~TDescriptor() { close(fd_); }
  TDescriptor(const TDescriptor&) = delete;
  TDescriptor& operator=(const TDescriptor&) = delete;
  int Get() const { return fd_; }

private:
  int fd_;
};

// TBuffer is a std::vector<std::uint8_t>, a std::string or TLargePageBytes.
template <typename TBuffer>
void ReadInto(const std::string& path, TBuffer& bytes) {
  bytes.clear();
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail("cannot open ", path, errno);
  const TDescriptor file(fd);
  struct stat status {};
  if (fstat(fd, &status) != 0) Fail("cannot read ", path, errno);
  if (S_ISDIR(status.st_mode)) Fail("cannot read ", path, EISDIR);
  // One byte beyond the size tells a file that grew since fstat from one read in full; a
  // shorter read of a plain file that brought its size is at its end, without asking again.
  const auto size = static_cast<std::size_t>(status.st_size);
  // A plain file of 100 bytes gets room for 101; the read brings 100, done equals size, and the
  // loop ends after one read.
  std::size_t capacity = size + 1;
  std::size_t done = 0;
  for (;;) {
    // Growing keeps what was read but may move it, so the read below asks for data() anew.
    bytes.resize(capacity);
    const ssize_t got = read(fd, bytes.data() + done, capacity - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      bytes.clear();
      Fail("cannot read ", path, error);
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
    // The buffer was filled, so there may be more. A file that reports size 0 yet has content goes
    // through capacities 1, 2, 4 and so on until a read brings nothing.
    if (done == capacity) capacity *= 2;
    else if (done == size && S_ISREG(status.st_mode)) break;
  }
  // Drops the spare room, at least the one byte added above.
  bytes.resize(done);
}

}  // namespace

void ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) { ReadInto(path, bytes); }

void ReadWholeFile(const std::string& path, TLargePageBytes& bytes) { ReadInto(path, bytes); }

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  ReadInto(path, bytes);
  return bytes;
}

std::string ReadWholeFileText(const std::string& path) {
  std::string text;
  ReadInto(path, text);
  return text;
}

bool TryReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
  try {
    ReadInto(path, bytes);
    // Only EFileReadError becomes false; a failed allocation still raises.
    return true;
  } catch (const EFileReadError&) {
    bytes.clear();
    return false;
  }
}

std::optional<std::string> TryReadWholeFileText(const std::string& path) {
  try {
    return ReadWholeFileText(path);
  } catch (const EFileReadError&) {
    return std::nullopt;
  }
}

}  // namespace qv
