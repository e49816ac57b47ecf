#include "tools/qvdata/file_io.h"

#include "platform/core/replace_file.h"
#include "tools/qvdata/command.h"

namespace qv::qvdata {

void WriteOutputFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  const TReplaceResult result = ReplaceFile(path, bytes, {}, TReplaceSync::ToProcesses);
  if (!result.Replaced()) throw ECommandError(result.Error);
}

}  // namespace qv::qvdata
