#include "platform/core/large_pages.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdint>

#include "platform/core/tests/present_bytes.h"

namespace qv {
namespace {

// Warming the heap's top makes the first bytes of its room present, so that blocks carved there
// next take no fault.
TEST(LargePages, WarmingTheHeapTopMakesTheStartOfItsRoomPresent) {
  constexpr std::size_t MiB = std::size_t{1} << 20;
  GrowHeapInLargePages(8 * MiB);
  const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
  const std::size_t room = mallinfo2().keepcost;
  // An allocator of its own (a sanitizer's) refuses the growth.
  if (room <= 4 * MiB) GTEST_SKIP() << "the heap does not grow in steps here";
  // A large page beyond the one the top starts in, which earlier blocks may have touched.
  const auto* beyond = reinterpret_cast<const void*>(end - room + 2 * MiB);
  WarmHeapTop(4 * MiB);
  EXPECT_GE(test::PresentBytes(beyond, MiB), MiB);
}

}  // namespace
}  // namespace qv
