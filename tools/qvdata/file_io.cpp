#include "tools/qvdata/file_io.h"

#include <cerrno>
#include <cstring>

#include "platform/core/whole_file.h"
#include "tools/qvdata/command.h"

namespace qv::qvdata {

void ReplaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  errno = 0;
  if (!ReplaceWholeFile(path, bytes)) throw ECommandError("cannot write " + path + ": " + std::strerror(errno));
}

}  // namespace qv::qvdata
