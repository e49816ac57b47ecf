#include "tools/qvdata/file_io.h"

#include <fstream>
#include <iterator>

#include "platform/core/replace_file.h"
#include "tools/qvdata/command.h"

namespace qv::qvdata {

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ECommandError("cannot open " + path);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw ECommandError("cannot read " + path);
  return bytes;
}

void WriteOutputFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const TReplaceResult result = ReplaceFile(path, bytes);
  if (!result.Replaced()) throw ECommandError(result.Error);
}

}  // namespace qv::qvdata
