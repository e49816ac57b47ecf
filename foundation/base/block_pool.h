#pragma once
// Blocks of one size for objects made by the hundred thousand, such as the broadcasts of a
// week: carved one after the other from chunks on large pages, a freed block kept for the next.
// The general heap would align each over-aligned block apart, leaving a splinter before and
// after it that later requests must search past, and would touch a fresh small page for every
// few blocks. Chunks stay with the pool for its lifetime. Thread-safe. Under AddressSanitizer
// each block comes from the general heap, so that its checks see every block.
#include <cstddef>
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

private:
  struct TFreeBlock {
    TFreeBlock* next;
  };

  // Under AddressSanitizer each block comes from the general heap, and only the pool's sizes
  // are used; otherwise only the alignment goes unread after the check.
  const std::size_t blockSize_;
  [[maybe_unused]] const std::size_t alignment_;
  std::mutex lock_;
  [[maybe_unused]] TFreeBlock* free_ = nullptr;
  [[maybe_unused]] std::byte* next_ = nullptr;  // the first block of the newest chunk not yet handed out
  [[maybe_unused]] std::byte* end_ = nullptr;
  std::vector<std::unique_ptr<TLargePageBuffer>> chunks_;
};

}  // namespace qv
