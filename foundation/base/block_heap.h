#pragma once
// Blocks of any size for memory that is filled as soon as it is taken, such as pictures: carved
// best fit from chunks on large pages, so that filling costs a fault for 2 MiB rather than one
// for every 4 KiB. A freed block merges with free neighbours; of the chunks that are all free
// again the latest is kept and the others go back to the system. In idle time the newest
// chunk's next pages can be taken ahead of its blocks (WarmAhead). Thread-safe. Under
// AddressSanitizer each block comes from the general heap, so that its checks see every block.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/large_pages.h"

namespace qv {

class TBlockHeap {
public:
  static constexpr std::size_t Alignment = 64;

  // Chunks of ChunkSize bytes at least; a larger block gets a chunk of its own size.
  explicit TBlockHeap(std::size_t ChunkSize);
  TBlockHeap(const TBlockHeap&) = delete;
  TBlockHeap& operator=(const TBlockHeap&) = delete;

  // A block of at least Size bytes, aligned to Alignment; std::bad_alloc when there is no memory.
  void* Allocate(std::size_t Size);
  // A block of this heap, or nothing.
  void Free(void* Block) noexcept;
  // The bytes of the chunks held now.
  std::size_t ChunkBytes() const;
  // For idle time: while less than Reserve bytes lie present and free where the next blocks go
  // (the end of the newest chunk in use, then a chunk all free), takes the pages up to the next
  // large page's end there, so that those blocks are filled without a wait for the system;
  // whether it took any. When that end is smaller than Reserve, a chunk all free is mapped for
  // the rest if none is kept.
  bool WarmAhead(std::size_t Reserve);

private:
  struct TChunk {
    std::unique_ptr<TLargePageBuffer> Buffer;
    std::map<std::uintptr_t, std::size_t> FreeRuns;  // start address to length, in order
    std::size_t HighWater = 0;  // from the start, the furthest block end since all was free
    std::size_t Present = 0;    // from the start, the bytes known present (as of the last warming)
  };

  // A chunk of length bytes, all free, as the newest; std::bad_alloc when there is no memory.
  TChunk& AddChunk(std::size_t length);
  // Takes the pages of the chunk's next large page; false where the system cannot.
  bool WarmStep(TChunk& chunk);
  void* TakeFrom(TChunk& chunk, std::map<std::uintptr_t, std::size_t>::iterator run, std::size_t size);

  const std::size_t chunkSize_;
  mutable std::mutex lock_;
  std::vector<std::unique_ptr<TChunk>> chunks_;
  std::map<std::uintptr_t, std::size_t> used_;  // start address to length of each block handed out
  TChunk* emptyChunk_ = nullptr;                 // a chunk all free, kept for the next block
};

}  // namespace qv
