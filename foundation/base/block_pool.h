#pragma once
// Blocks of one size for objects made by the hundred thousand, such as the broadcasts of a
// week: carved one after the other from chunks on large pages, a freed block kept for the next.
// The general heap would align each over-aligned block apart, leaving a splinter before and
// after it that later requests must search past, and would touch a fresh small page for every
// few blocks. A chunk whose blocks are all free again goes back to the system, but for one kept
// for the next blocks, so that a week read and let go leaves no memory behind. Thread-safe.
// Under AddressSanitizer each block comes from the general heap, so that its checks see every
// block.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/large_pages.h"

namespace qv {

class TBlockPool {
public:
  // Blocks of BlockSize bytes (a multiple of Alignment, which divides a large page).
  TBlockPool(std::size_t BlockSize, std::size_t Alignment);
  TBlockPool(const TBlockPool&) = delete;
  TBlockPool& operator=(const TBlockPool&) = delete;

  // std::bad_alloc when there is no memory.
  void* Allocate();
  // A block of this pool, or nothing.
  void Free(void* Block) noexcept;
  // The chunks the pool holds; none under AddressSanitizer.
  std::size_t ChunkCount();

private:
  struct TFreeBlock {
    TFreeBlock* next;
  };
  struct TChunk {
    std::unique_ptr<TLargePageBuffer> buffer;
    TFreeBlock* free = nullptr;  // its freed blocks
    std::byte* next = nullptr;   // its first block not yet handed out
    std::byte* end = nullptr;
    std::size_t used = 0;        // its blocks handed out and not freed
    bool roomy = false;          // listed in roomy_
  };

  // Under AddressSanitizer each block comes from the general heap, and only the pool's sizes
  // are used; otherwise only the alignment goes unread after the check.
  const std::size_t blockSize_;
  [[maybe_unused]] const std::size_t alignment_;
  std::mutex lock_;
  // By the address of their first byte.
  std::map<std::uintptr_t, TChunk> chunks_;
  // The chunks with a block to hand out; the last serves first.
  [[maybe_unused]] std::vector<TChunk*> roomy_;
  // The chunk kept though all its blocks are free, if any.
  [[maybe_unused]] TChunk* spare_ = nullptr;
};

}  // namespace qv
