/*
 * Outside AddressSanitizer builds, a block comes from the list of freed blocks of a chunk or else
 * from that chunk's untouched end. Free finds the owning chunk by address in chunks_ and links the
 * block into its list. roomy_ and spare_ point at the map's own nodes, which stay in place while
 * other chunks come and go. One mutex guards all of this.
 */
#include "foundation/base/block_pool.h"
#include "foundation/base/address_sanitizer.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <stdexcept>
#include <utility>

namespace qv {
namespace {

// One large page: a chunk costs one fault where the system gives large pages.
constexpr std::size_t ChunkSize = std::size_t{2} << 20;

}  // namespace

TBlockPool::TBlockPool(std::size_t BlockSize, std::size_t Alignment) : blockSize_(BlockSize), alignment_(Alignment) {
  // A freed block holds the link to the next one in its own bytes, hence the least size.
  if (Alignment == 0 || BlockSize < sizeof(TFreeBlock) || BlockSize % Alignment != 0 || ChunkSize % Alignment != 0 ||
      BlockSize > ChunkSize)
    throw std::invalid_argument("block size does not suit the pool");
}

#if QV_ADDRESS_SANITIZER
void* TBlockPool::Allocate() { return ::operator new(blockSize_, std::align_val_t{alignment_}); }

void TBlockPool::Free(void* Block) noexcept { ::operator delete(Block, std::align_val_t{alignment_}); }
#else
void* TBlockPool::Allocate() {
  std::lock_guard guard(lock_);
  if (roomy_.empty()) {
    auto buffer = std::make_unique<TLargePageBuffer>(ChunkSize);
    auto* start = reinterpret_cast<std::byte*>(buffer->Bytes().data());
    TChunk& made = chunks_[reinterpret_cast<std::uintptr_t>(start)];
    made = {.buffer = std::move(buffer), .next = start, .end = start + ChunkSize, .roomy = true};
    roomy_.push_back(&made);
  }
  TChunk& chunk = *roomy_.back();
  if (&chunk == spare_) spare_ = nullptr;
  ++chunk.used;
  void* block = chunk.free != nullptr ? static_cast<void*>(std::exchange(chunk.free, chunk.free->next))
                                      : std::exchange(chunk.next, chunk.next + blockSize_);
  // The chunk in use is the last in roomy_, so pop_back removes the right one. With 48-byte blocks
  // it is full after 43690, and its last 32 bytes stay unused.
  if (chunk.free == nullptr && static_cast<std::size_t>(chunk.end - chunk.next) < blockSize_) {
    chunk.roomy = false;
    roomy_.pop_back();
  }
  return block;
}

void TBlockPool::Free(void* Block) noexcept {
  if (Block == nullptr) return;
  std::lock_guard guard(lock_);
  // The owner is the chunk with the highest start not above the block; this holds only for blocks
  // of this pool.
  const auto found = std::prev(chunks_.upper_bound(reinterpret_cast<std::uintptr_t>(Block)));
  TChunk& chunk = found->second;
  chunk.free = ::new (Block) TFreeBlock{chunk.free};
  if (!chunk.roomy) {
    chunk.roomy = true;
    roomy_.push_back(&chunk);
  }
  if (--chunk.used > 0) return;
  if (spare_ == nullptr) {
    spare_ = &chunk;
    return;
  }
  // The entry in roomy_ goes first, since erasing the node ends the chunk it points to.
  std::erase(roomy_, &chunk);
  chunks_.erase(found);
}
#endif

std::size_t TBlockPool::ChunkCount() {
  std::lock_guard guard(lock_);
  return chunks_.size();
}

}  // namespace qv
