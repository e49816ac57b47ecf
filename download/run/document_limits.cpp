#include "download/run/document_limits.h"

#include "download/inventory/file_control.h"

namespace qv {
namespace {

constexpr std::int64_t MiB = std::int64_t{1} << 20;

}  // namespace

std::int64_t DocumentSizeLimit(const std::string& FileName, bool IndexFile) {
  if (IndexFile) return 16 * MiB;
  switch (TFileControl::GetFileKind(FileName)) {
    case FileKindWeek: return 64 * MiB;  // seven days of one channel
    case FileKindDay:
    case FileKindBrandPack:  // pictures included
      return 16 * MiB;
    default: return 8 * MiB;
  }
}

}  // namespace qv
