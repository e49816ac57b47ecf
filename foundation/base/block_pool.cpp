#include "foundation/base/block_pool.h"
#include "foundation/base/address_sanitizer.h"

#include <new>
#include <stdexcept>
#include <utility>

namespace qv {
namespace {

// One large page: a chunk costs one fault where the system gives large pages.
constexpr std::size_t ChunkSize = std::size_t{2} << 20;

}  // namespace

TBlockPool::TBlockPool(std::size_t BlockSize, std::size_t Alignment) : blockSize_(BlockSize), alignment_(Alignment) {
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
  if (free_ != nullptr) return std::exchange(free_, free_->next);
  if (static_cast<std::size_t>(end_ - next_) < blockSize_) {
    const auto& chunk = chunks_.emplace_back(std::make_unique<TLargePageBuffer>(ChunkSize));
    next_ = reinterpret_cast<std::byte*>(chunk->Bytes().data());
    end_ = next_ + ChunkSize;
  }
  return std::exchange(next_, next_ + blockSize_);
}

void TBlockPool::Free(void* Block) noexcept {
  if (Block == nullptr) return;
  std::lock_guard guard(lock_);
  free_ = ::new (Block) TFreeBlock{free_};
}
#endif

}  // namespace qv
