#include "platform/core/heap_pages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>

namespace qv {
namespace {

constexpr std::uintptr_t LargePage = std::uintptr_t{2} << 20;

}  // namespace

void GrowHeapInLargePages(std::size_t Bytes) {
  if (Bytes == 0 || Bytes > INT_MAX || mallopt(M_TOP_PAD, static_cast<int>(Bytes)) != 1) return;
  // A block a little larger than the room left at the top makes the heap grow now, by Bytes
  // more; the grown part runs from about the block to the new end of the heap.
  void* block = std::malloc(mallinfo2().keepcost + 4096);
  if (block == nullptr) return;
  const auto from = (reinterpret_cast<std::uintptr_t>(block) + LargePage - 1) & ~(LargePage - 1);
  const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
  // A block from elsewhere (a mapping of its own, another allocator) lies above the heap's end.
  if (end != static_cast<std::uintptr_t>(-1) && from < end)
    madvise(reinterpret_cast<void*>(from), end - from, MADV_HUGEPAGE);
  std::free(block);
}

}  // namespace qv
