#pragma once
// How much of a stretch of memory has its pages present, as the system reports it.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv::test {

// The bytes of the pages from the one holding `from` to the one holding its last byte that are
// present; 0 where the system cannot tell.
inline std::size_t PresentBytes(const void* from, std::size_t length) {
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(from) / page * page;
  const std::size_t pages = (reinterpret_cast<std::uintptr_t>(from) + length - start + page - 1) / page;
  std::vector<unsigned char> resident(pages);
  if (mincore(reinterpret_cast<void*>(start), pages * page, resident.data()) != 0) return 0;
  return static_cast<std::size_t>(std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return (r & 1) != 0; })) *
         page;
}

}  // namespace qv::test
