#pragma once
// Large pages for the process heap. A heap that grows in pages of 4 KiB takes one page fault
// for each page its data first touches, and on a virtual machine the faults cost more than
// filling the memory; a large page takes one fault for 2 MiB.
#include <cstddef>

namespace qv {

// From now on the heap grows at least Bytes at a time and keeps that much room at its top when
// it shrinks; the room it grows by at once is given large pages where the system offers them.
// Memory is still taken only where it is touched. Does nothing the allocator or the system
// refuses (another allocator, large pages switched off).
void GrowHeapInLargePages(std::size_t Bytes);

}  // namespace qv
