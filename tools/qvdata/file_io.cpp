/*
 * Gives the subcommands their input bytes, mapped where possible and read otherwise, and replaces
 * their output files.
 */
#include "tools/qvdata/file_io.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/replace_file.h"
#include "platform/core/whole_file.h"
#include "tools/qvdata/command.h"

namespace qv::qvdata {

void WriteOutputFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  const TReplaceResult result = ReplaceFile(path, bytes, {}, TReplaceSync::ToProcesses);
  if (!result.Replaced()) throw ECommandError(result.Error);
}

TInputFile::TInputFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat status {};
  // An empty file is left out because mmap refuses a length of zero.
  if (fd >= 0 && fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
    const auto size = static_cast<std::size_t>(status.st_size);
    void* mapping = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (mapping != MAP_FAILED) {
      mapping_ = mapping;
      mapped_ = {static_cast<const std::uint8_t*>(mapping), size};
    }
  }
  // The mapping stays valid after its descriptor is closed, so the object keeps only the address
  // and size for munmap.
  if (fd >= 0) close(fd);
  // Also reached when open or mmap failed.
  if (!mapping_) ReadWholeFile(path, read_);
}

TInputFile::~TInputFile() {
  if (mapping_) munmap(mapping_, mapped_.size());
}

}  // namespace qv::qvdata
