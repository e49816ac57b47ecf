/*
 * Callers collect converted lines in one byte string, then SaveTableFile hands the whole to
 * ReplaceFile in a single call.
 */
#include "tvcard/setup/table_file.h"

#include "platform/core/replace_file.h"
#include "platform/core/text.h"

namespace qv {

void AppendTableLine(std::string& bytes, std::string_view line) {
  bytes += Utf8ToWin1252(line);
  bytes += "\r\n";
}

bool SaveTableFile(const std::string& path, const std::string& bytes) {
  return ReplaceFile(path, std::string_view(bytes)).Replaced();
}

}  // namespace qv
