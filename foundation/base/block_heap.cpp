#include "foundation/base/block_heap.h"
#include "foundation/base/address_sanitizer.h"

#include <algorithm>
#include <iterator>
#include <new>

namespace qv {
namespace {

std::size_t RoundUp(std::size_t size, std::size_t step) { return (size + step - 1) / step * step; }

}  // namespace

TBlockHeap::TBlockHeap(std::size_t ChunkSize) : chunkSize_(RoundUp(std::max<std::size_t>(ChunkSize, 1), Alignment)) {}

#if QV_ADDRESS_SANITIZER
void* TBlockHeap::Allocate(std::size_t Size) {
  if (Size > SIZE_MAX - Alignment) throw std::bad_alloc();
  return ::operator new(RoundUp(std::max<std::size_t>(Size, 1), Alignment), std::align_val_t{Alignment});
}

void TBlockHeap::Free(void* Block) noexcept { ::operator delete(Block, std::align_val_t{Alignment}); }

bool TBlockHeap::WarmAhead(std::size_t) { return false; }
#else
namespace {

std::uintptr_t Start(const TLargePageBuffer& buffer) { return reinterpret_cast<std::uintptr_t>(buffer.Bytes().data()); }

// A chunk starts at a large page, so a warming step ends where a large page does.
constexpr std::size_t LargePageBytes = std::size_t{2} << 20;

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
  TChunk& added = AddChunk(std::max(chunkSize_, size));
  return TakeFrom(added, added.FreeRuns.begin(), size);
}

TBlockHeap::TChunk& TBlockHeap::AddChunk(std::size_t length) {
  auto chunk = std::make_unique<TChunk>();
  chunk->Buffer = std::make_unique<TLargePageBuffer>(length);
  chunk->FreeRuns.emplace(Start(*chunk->Buffer), length);
  chunks_.push_back(std::move(chunk));
  return *chunks_.back();
}

void* TBlockHeap::TakeFrom(TChunk& chunk, std::map<std::uintptr_t, std::size_t>::iterator run, std::size_t size) {
  const auto [start, length] = *run;
  // The only step that allocates comes first: when it throws, nothing has changed.
  used_.emplace(start, size);
  if (&chunk == emptyChunk_) emptyChunk_ = nullptr;
  chunk.HighWater = std::max(chunk.HighWater, start + size - Start(*chunk.Buffer));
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
  // All free: what was handed out is present, and blocks start again from the chunk's start.
  (*owner)->Present = std::max((*owner)->Present, (*owner)->HighWater);
  (*owner)->HighWater = 0;
  // One chunk that is all free stays for the next block, so that a picture made and dropped
  // again and again does not map and fault a chunk each time; the one kept before goes back.
  TChunk* const emptied = owner->get();
  if (emptyChunk_) std::erase_if(chunks_, [this](const auto& chunk) { return chunk.get() == emptyChunk_; });
  emptyChunk_ = emptied;
}

bool TBlockHeap::WarmAhead(std::size_t Reserve) {
  std::lock_guard guard(lock_);
  // Best fit carves the end of a chunk in use before a chunk all free: the end of the newest
  // chunk in use of the usual size comes first, then the chunk all free, mapped now if none is.
  TChunk* inUse = nullptr;
  for (auto each = chunks_.rbegin(); each != chunks_.rend() && !inUse; ++each)
    if (each->get() != emptyChunk_ && (*each)->Buffer->Bytes().size() == chunkSize_) inUse = each->get();
  if (!inUse && !emptyChunk_) return false;
  if (inUse) {
    const std::size_t size = inUse->Buffer->Bytes().size();
    inUse->Present = std::max(inUse->Present, inUse->HighWater);
    if (inUse->Present < size && inUse->Present - inUse->HighWater < Reserve) return WarmStep(*inUse);
    if (size - inUse->HighWater >= Reserve) return false;
  }
  if (!emptyChunk_) {
    try {
      emptyChunk_ = &AddChunk(chunkSize_);
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  if (emptyChunk_->Present >= std::min(Reserve, emptyChunk_->Buffer->Bytes().size())) return false;
  return WarmStep(*emptyChunk_);
}

bool TBlockHeap::WarmStep(TChunk& chunk) {
  const std::size_t end = std::min(chunk.Buffer->Bytes().size(), RoundUp(chunk.Present + 1, LargePageBytes));
  if (!chunk.Buffer->MakePresent(chunk.Present, end - chunk.Present)) return false;
  chunk.Present = end;
  return true;
}
#endif

std::size_t TBlockHeap::ChunkBytes() const {
  std::lock_guard guard(lock_);
  std::size_t bytes = 0;
  for (const auto& chunk : chunks_) bytes += chunk->Buffer->Bytes().size();
  return bytes;
}

}  // namespace qv
