/*
 * Drops an entry's records before the search texts they view, and sums the memory of the entry and
 * its records.
 */
#include "foundation/listings/tvd_socket_entry.h"

namespace qv {

void TVDSocketEntry::Unload() {
  Records.clear();
  SearchTexts.clear();
  SearchTexts.shrink_to_fit();
  Loaded = false;
}

std::int32_t TVDSocketEntry::GetMemorySize() const {
  std::size_t size = sizeof(TVDSocketEntry);
  for (const auto& dat : Records) size += dat->GetMemorySize();
  return static_cast<std::int32_t>(size);
}

}  // namespace qv
