#include "tools/qvdata/large_buffer.h"

#include <sys/mman.h>

#include <new>

namespace qv::qvdata {
namespace {

constexpr std::size_t HugePage = std::size_t{2} << 20;

}  // namespace

TLargeBuffer::TLargeBuffer(std::size_t size) : size_(size) {
  if (size == 0) return;
  // One huge page more than asked, so the buffer can start at a huge page's boundary.
  mapped_ = (size + HugePage - 1) / HugePage * HugePage + HugePage;
  mapping_ = mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping_ == MAP_FAILED) {
    mapping_ = nullptr;
    throw std::bad_alloc();
  }
  const auto start = (reinterpret_cast<std::uintptr_t>(mapping_) + HugePage - 1) / HugePage * HugePage;
  data_ = reinterpret_cast<std::uint8_t*>(start);
  // Only advice: without huge pages the buffer works all the same.
  madvise(data_, mapped_ - HugePage, MADV_HUGEPAGE);
}

TLargeBuffer::~TLargeBuffer() {
  if (mapping_) munmap(mapping_, mapped_);
}

}  // namespace qv::qvdata
