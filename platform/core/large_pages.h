#pragma once
// Large pages for memory that is filled in bulk. Memory taken in pages of 4 KiB costs one page
// fault for each page first touched, and on a virtual machine the faults cost more than filling
// the memory; a large page takes one fault for 2 MiB.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace qv {

// From now on the heap grows at least Bytes at a time and keeps that much room at its top when
// it shrinks; the room it grows by at once is given large pages where the system offers them.
// Memory is still taken only where it is touched. Does nothing the allocator or the system
// refuses (another allocator, large pages switched off).
void GrowHeapInLargePages(std::size_t Bytes);
// Gives large pages to the heap's growth since the last call (or since GrowHeapInLargePages),
// for memory that keeps being filled after the first step; cheap while the heap has not grown.
void KeepHeapGrowthInLargePages();
// After GrowHeapInLargePages, for idle time: takes the pages of the first Bytes of the room at
// the heap's top now, without changing a byte, so that the next blocks carved there wait for
// no fault (on a virtual machine about 2 ms for each MiB).
void WarmHeapTop(std::size_t Bytes);
// Gives the heap's free pages back to the system, where the allocator can: after a burst of
// short-lived blocks, so that the process does not keep the burst's memory for good.
void ReturnFreeHeap();

// A byte buffer of its own mapping, on large pages where the system offers them. Its bytes are
// zero at first, so a buffer that is filled before it is read needs no clearing.
class TLargePageBuffer {
public:
  explicit TLargePageBuffer(std::size_t Size);  // std::bad_alloc when there is no memory
  ~TLargePageBuffer();
  TLargePageBuffer(const TLargePageBuffer&) = delete;
  TLargePageBuffer& operator=(const TLargePageBuffer&) = delete;

  std::span<std::uint8_t> Bytes() const { return {data_, size_}; }
  // Takes the pages of Length bytes from Offset now, as a first write would, without changing a
  // byte: done in idle time, the filling later waits for no fault. False where the system cannot;
  // the pages then come with the first touch as before.
  bool MakePresent(std::size_t Offset, std::size_t Length) const;

private:
  void* mapping_ = nullptr;
  std::size_t mapped_ = 0;
  std::uint8_t* data_ = nullptr;
  std::size_t size_;
};

// Bytes in such a buffer that move into a larger one as they grow, keeping what they hold: for a
// file read whole whose size is only about known. Bytes added by growing are zero. Its members
// are named as the standard containers' are, so the whole-file reader fills it as it fills them.
class TLargePageBytes {
public:
  void resize(std::size_t Size);  // std::bad_alloc when there is no memory
  void clear() { size_ = 0; }
  std::uint8_t* data() { return buffer_ ? buffer_->Bytes().data() : nullptr; }
  std::span<const std::uint8_t> Bytes() const {
    return buffer_ ? buffer_->Bytes().first(size_) : std::span<const std::uint8_t>();
  }

private:
  std::unique_ptr<TLargePageBuffer> buffer_;
  std::size_t size_ = 0;
};

}  // namespace qv
