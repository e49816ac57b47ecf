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
  chunk.FreeRuns.erase(run);
  if (length > size) chunk.FreeRuns.emplace(start + size, length - size);
  used_.emplace(start, size);
  return reinterpret_cast<void*>(start);
}

void TBlockHeap::Free(void* Block) noexcept {
  if (Block == nullptr) return;
  std::lock_guard guard(lock_);
  const auto block = used_.find(reinterpret_cast<std::uintptr_t>(Block));
  if (block == used_.end()) return;
  auto [start, length] = *block;
  used_.erase(block);
  const auto owner = std::find_if(chunks_.begin(), chunks_.end(), [start](const auto& chunk) {
    const auto from = Start(*chunk->Buffer);
    return start >= from && start < from + chunk->Buffer->Bytes().size();
  });
  auto& runs = (*owner)->FreeRuns;
  // Merged with the free run after it and the one before it, when they touch.
  if (const auto next = runs.find(start + length); next != runs.end()) {
    length += next->second;
    runs.erase(next);
  }
  auto placed = runs.emplace(start, length).first;
  if (placed != runs.begin()) {
    const auto previous = std::prev(placed);
    if (previous->first + previous->second == start) {
      previous->second += length;
      runs.erase(placed);
      placed = previous;
    }
  }
  if (placed->second == (*owner)->Buffer->Bytes().size()) chunks_.erase(owner);
}
#endif

std::size_t TBlockHeap::ChunkBytes() const {
  std::lock_guard guard(lock_);
  std::size_t bytes = 0;
  for (const auto& chunk : chunks_) bytes += chunk->Buffer->Bytes().size();
  return bytes;
}

}  // namespace qv
