#pragma once
// The filter of one download request: which kinds of data files, and which line-up files.
#include <cstdint>

namespace qv {

struct TFileLoadMask {
  std::uint8_t Kind = 0;             // 0: every kind, else only files of this kind
  std::int32_t PostalCode = -1;      // "US" line-up files of this postal code; 0 every group, -1 none
  std::int32_t LineGroupNumber = -1; // "CN" line-up files of this number; 0 every group, -1 none
};

}  // namespace qv
