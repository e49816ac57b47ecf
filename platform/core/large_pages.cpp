#include "platform/core/large_pages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14
#endif

namespace qv {
namespace {

constexpr std::uintptr_t LargePage = std::uintptr_t{2} << 20;

// The heap's end when large pages were last asked for.
std::atomic<std::uintptr_t> advisedEnd = 0;
// The room GrowHeapInLargePages keeps at the heap's top.
std::atomic<std::size_t> topPad = 0;

// Large pages for the whole large pages of from..end.
void AdviseLargePages(std::uintptr_t from, std::uintptr_t end) {
  from = (from + LargePage - 1) & ~(LargePage - 1);
  if (from < end) madvise(reinterpret_cast<void*>(from), end - from, MADV_HUGEPAGE);
}

std::uintptr_t HeapEnd() { return reinterpret_cast<std::uintptr_t>(sbrk(0)); }

// Takes the pages of from..end now without changing a byte, from the start of the page that
// holds from, as the advice takes whole pages; whether the system did.
bool MakePagesPresent(std::uintptr_t from, std::uintptr_t end) {
  static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  from = from / page * page;
  return madvise(reinterpret_cast<void*>(from), end - from, MADV_POPULATE_WRITE) == 0;
}

}  // namespace

void GrowHeapInLargePages(std::size_t Bytes) {
  if (Bytes == 0 || Bytes > INT_MAX || mallopt(M_TOP_PAD, static_cast<int>(Bytes)) != 1) return;
  topPad = Bytes;
  // A block a little larger than the room left at the top makes the heap grow now, by Bytes
  // more; the grown part runs from about the block to the new end of the heap.
  void* block = std::malloc(mallinfo2().keepcost + 4096);
  if (block == nullptr) return;
  const auto end = HeapEnd();
  const auto start = reinterpret_cast<std::uintptr_t>(block);
  // A block from elsewhere (a mapping of its own, another allocator) lies above the heap's end:
  // then the heap is not ours to advise, now or later.
  if (end != static_cast<std::uintptr_t>(-1) && start < end) {
    AdviseLargePages(start, end);
    advisedEnd = end;
  }
  std::free(block);
}

void KeepHeapGrowthInLargePages() {
  std::uintptr_t from = advisedEnd;
  const auto end = HeapEnd();
  // Only after GrowHeapInLargePages, and once for each growth whichever thread sees it first.
  if (from == 0 || end == static_cast<std::uintptr_t>(-1) || end <= from ||
      !advisedEnd.compare_exchange_strong(from, end))
    return;
  AdviseLargePages(from, end);
}

void WarmHeapTop(std::size_t Bytes) {
  const auto end = HeapEnd();
  if (advisedEnd == 0 || end == static_cast<std::uintptr_t>(-1)) return;
  // The room at the top is the heap's top chunk, which ends at the heap's end.
  const std::size_t room = mallinfo2().keepcost;
  if (room == 0 || room > end) return;
  MakePagesPresent(end - room, end - room + std::min(Bytes, room));
}

void ReturnFreeHeap() { malloc_trim(topPad); }

TLargePageBuffer::TLargePageBuffer(std::size_t Size) : size_(Size) {
  if (Size == 0) return;
  // One large page more than asked, so the buffer can start at a large page's boundary.
  mapped_ = (Size + LargePage - 1) / LargePage * LargePage + LargePage;
  mapping_ = mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping_ == MAP_FAILED) {
    mapping_ = nullptr;
    throw std::bad_alloc();
  }
  const auto start = (reinterpret_cast<std::uintptr_t>(mapping_) + LargePage - 1) & ~(LargePage - 1);
  data_ = reinterpret_cast<std::uint8_t*>(start);
  // Only advice: without large pages the buffer works all the same.
  madvise(data_, mapped_ - LargePage, MADV_HUGEPAGE);
}

TLargePageBuffer::~TLargePageBuffer() {
  if (mapping_) munmap(mapping_, mapped_);
}

bool TLargePageBuffer::MakePresent(std::size_t Offset, std::size_t Length) const {
  if (Offset >= size_ || Length == 0) return true;
  const auto start = reinterpret_cast<std::uintptr_t>(data_);
  return MakePagesPresent(start + Offset, start + Offset + std::min(Length, size_ - Offset));
}

void TLargePageBytes::resize(std::size_t Size) {
  const std::size_t room = buffer_ ? buffer_->Bytes().size() : 0;
  if (Size > room) {
    auto larger = std::make_unique<TLargePageBuffer>(Size);
    if (size_ > 0) std::memcpy(larger->Bytes().data(), buffer_->Bytes().data(), size_);
    buffer_ = std::move(larger);
  } else if (Size > size_) {
    // Room kept from a larger size may hold old bytes.
    std::memset(buffer_->Bytes().data() + size_, 0, Size - size_);
  }
  size_ = Size;
}

}  // namespace qv
