#include "foundation/base/block_pool.h"
#include "foundation/base/address_sanitizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace qv {
namespace {

// Blocks held at once never share a byte and keep their alignment, also once the first chunk
// is used up; freed blocks serve again.
TEST(BlockPool, HandsOutSeparateAlignedBlocksAcrossChunks) {
  constexpr std::size_t Size = 640, Alignment = 64;
  constexpr int Count = 8000;  // more than one chunk holds
  TBlockPool pool(Size, Alignment);
  for (int round = 0; round < 2; ++round) {
    std::vector<std::uintptr_t> blocks;
    for (int k = 0; k < Count; ++k) {
      void* block = pool.Allocate();
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % Alignment, 0u);
      std::memset(block, k & 0xFF, Size);
      blocks.push_back(reinterpret_cast<std::uintptr_t>(block));
    }
    std::sort(blocks.begin(), blocks.end());
    for (std::size_t k = 1; k < blocks.size(); ++k) ASSERT_GE(blocks[k] - blocks[k - 1], Size);
    for (const std::uintptr_t block : blocks) pool.Free(reinterpret_cast<void*>(block));
  }
  pool.Free(nullptr);
}

// A chunk whose blocks are all free again goes back to the system, but for one kept for the
// next blocks; a chunk that still holds a block stays.
TEST(BlockPool, GivesBackTheChunksThatFallEmpty) {
  if (QV_ADDRESS_SANITIZER) GTEST_SKIP() << "the blocks come from the general heap";
  TBlockPool pool(640, 64);
  std::vector<void*> blocks(8000);  // three chunks' worth
  for (void*& block : blocks) block = pool.Allocate();
  ASSERT_EQ(pool.ChunkCount(), 3u);
  void* const last = blocks.back();
  blocks.pop_back();
  for (void* block : blocks) pool.Free(block);
  EXPECT_EQ(pool.ChunkCount(), 2u);
  pool.Free(last);
  EXPECT_EQ(pool.ChunkCount(), 1u);
  for (void*& block : blocks) block = pool.Allocate();
  EXPECT_EQ(pool.ChunkCount(), 3u);
  for (void* block : blocks) pool.Free(block);
}

TEST(BlockPool, RefusesSizesThatBreakTheAlignment) {
  EXPECT_THROW(TBlockPool(100, 64), std::invalid_argument);
  EXPECT_THROW(TBlockPool(64, 0), std::invalid_argument);
  EXPECT_THROW(TBlockPool(4, 4), std::invalid_argument);  // no room for the free list's link
}

}  // namespace
}  // namespace qv
