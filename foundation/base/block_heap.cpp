#include "foundation/base/block_heap.h"

#include <algorithm>
#include <iterator>
#include <new>

namespace qv {
namespace {

std::size_t RoundUp(std::size_t size, std::size_t step) { return (size + step - 1) / step * step; }

}  // namespace

TBlockHeap::TBlockHeap(std::size_t ChunkSize) : chunkSize_(RoundUp(std::max<std::size_t>(ChunkSize, 1), Alignment)) {}

#if defined(__SANITIZE_ADDRESS__)
void* TBlockHeap::Allocate(std::size_t Size) {
  if (Size > SIZE_MAX - Alignment) throw std::bad_alloc();
  return ::operator new(RoundUp(std::max<std::size_t>(Size, 1), Alignment), std::align_val_t{Alignment});
}

void TBlockHeap::Free(void* Block) noexcept { ::operator delete(Block, std::align_val_t{Alignment}); }
#else
namespace {

std::uintptr_t Start(const TLargePageBuffer& buffer) { return reinterpret_cast<std::uintptr_t>(buffer.Bytes().data()); }

}  // namespace

void* TBlockHeap::Allocate(std::size_t Size) {
  if (Size > SIZE_MAX - Alignment) throw std::bad_alloc();
  const std::size_t size = RoundUp(std::max<std::size_t>(Size, 1), Alignment);
  std::lock_guard guard(lock_);
  // The smallest run that holds the block: the large untouched ends of chunks stay whole, and
  // memory freed a moment ago, which fills faster than new memory, serves first.
  TChunk* bestChunk = nullptr;
  std::map<std::uintptr_t, std::size_t>::iterator best;
  for (const auto& chunk : chunks_)
    for (auto run = chunk->FreeRuns.begin(); run != chunk->FreeRuns.end(); ++run)
      if (run->second >= size && (!bestChunk || run->second < best->second)) {
        bestChunk = chunk.get();
        best = run;
      }
  if (bestChunk) return TakeFrom(*bestChunk, best, size);
  auto chunk = std::make_unique<TChunk>();
  const std::size_t length = std::max(chunkSize_, size);
  chunk->Buffer = std::make_unique<TLargePageBuffer>(length);
  chunk->FreeRuns.emplace(Start(*chunk->Buffer), length);
  chunks_.push_back(std::move(chunk));
  TChunk& added = *chunks_.back();
  return TakeFrom(added, added.FreeRuns.begin(), size);
}

void* TBlockHeap::TakeFrom(TChunk& chunk, std::map<std::uintptr_t, std::size_t>::iterator run, std::size_t size) {
  const auto [start, length] = *run;
  // The only step that allocates comes first: when it throws, nothing has changed.
  used_.emplace(start, size);
  if (&chunk == emptyChunk_) emptyChunk_ = nullptr;
  if (length == size) {
    chunk.FreeRuns.erase(run);
  } else {
    auto rest = chunk.FreeRuns.extract(run);
    rest.key() = start + size;
    rest.mapped() = length - size;
    chunk.FreeRuns.insert(std::move(rest));
  }
  return reinterpret_cast<void*>(start);
}

void TBlockHeap::Free(void* Block) noexcept {
  if (Block == nullptr) return;
  std::lock_guard guard(lock_);
  const auto block = used_.find(reinterpret_cast<std::uintptr_t>(Block));
  if (block == used_.end()) return;
  // The block's own node becomes its free run, so freeing never allocates.
  auto run = used_.extract(block);
  const std::uintptr_t start = run.key();
  const auto owner = std::find_if(chunks_.begin(), chunks_.end(), [start](const auto& chunk) {
    const auto from = Start(*chunk->Buffer);
    return start >= from && start < from + chunk->Buffer->Bytes().size();
  });
  auto& runs = (*owner)->FreeRuns;
  // Merged with the free run after it and the one before it, when they touch.
  if (const auto next = runs.find(start + run.mapped()); next != runs.end()) {
    run.mapped() += next->second;
    runs.erase(next);
  }
  auto placed = runs.lower_bound(start);
  if (placed != runs.begin() && std::prev(placed)->first + std::prev(placed)->second == start) {
    placed = std::prev(placed);
    placed->second += run.mapped();
  } else {
    placed = runs.insert(std::move(run)).position;
  }
  if (placed->second != (*owner)->Buffer->Bytes().size()) return;
  // One chunk that is all free stays for the next block, so that a picture made and dropped
  // again and again does not map and fault a chunk each time; the one kept before goes back.
  TChunk* const emptied = owner->get();
  if (emptyChunk_) std::erase_if(chunks_, [this](const auto& chunk) { return chunk.get() == emptyChunk_; });
  emptyChunk_ = emptied;
}
#endif

std::size_t TBlockHeap::ChunkBytes() const {
  std::lock_guard guard(lock_);
  std::size_t bytes = 0;
  for (const auto& chunk : chunks_) bytes += chunk->Buffer->Bytes().size();
  return bytes;
}

}  // namespace qv
