#pragma once
// The index files of the chosen server and the transfers of one run.
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/settings/index_key.h"

namespace qv {

class THTTPThread;

enum TTransferState : std::uint8_t { tsNew = 0, tsRequested = 1, tsReceiving = 2, tsDone = 3, tsFailed = 4 };

struct TIndexFile {
  std::string Name;
  std::string BaseURL;
  std::optional<TIndexKey> Key;  // none: a plain list
  std::uint8_t State = tsNew;
};

// One transfer, index or data file; the run owns it.
struct TDownload {
  TIndexFile* IndexFile = nullptr;  // set for an index transfer
  std::string FileName;
  std::string BaseURL;
  std::uint8_t State = tsNew;
  THTTPThread* Thread = nullptr;  // while it runs; the thread frees itself
  // Its progress bar while it runs.
  bool GaugeVisible = false;
  std::int32_t GaugePosition = 0, GaugeMax = 1;
  std::int32_t GaugeColumn = 0;
};

}  // namespace qv
