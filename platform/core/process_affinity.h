#pragma once
// The processors the whole process may run on, as a bit mask (bit 0 the first processor).
#include <cstdint>

namespace qv {

// The calling thread's mask, which every thread of the process shares after a set; 0 on failure.
std::uint64_t GetProcessAffinityMask();
// Applies the mask to every thread of the process; threads started later inherit it. False when
// the mask names no usable processor or a thread refused it.
bool SetProcessAffinityMask(std::uint64_t mask);

}  // namespace qv
