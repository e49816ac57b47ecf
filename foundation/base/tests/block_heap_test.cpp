#include "foundation/base/block_heap.h"

#include "foundation/base/address_sanitizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/tests/present_bytes.h"

namespace qv {
namespace {

constexpr std::size_t ChunkSize = std::size_t{1} << 20;

struct THeld {
  std::uint8_t* Bytes;
  std::size_t Size;
  std::uint8_t Mark;
};

// Blocks of mixed sizes, some larger than a chunk, freed in a shuffled order with new ones taken
// between: none shares a byte with another, each keeps the bytes written into it.
void ChurnAndCheck(TBlockHeap& heap, unsigned seed, int steps) {
  std::mt19937 random(seed);
  std::vector<THeld> held;
  const auto check = [](const THeld& block) {
    return std::all_of(block.Bytes, block.Bytes + block.Size, [&](std::uint8_t b) { return b == block.Mark; });
  };
  for (int step = 0; step < steps; ++step) {
    if (!held.empty() && random() % 3 == 0) {
      std::swap(held[random() % held.size()], held.back());
      ASSERT_TRUE(check(held.back()));
      heap.Free(held.back().Bytes);
      held.pop_back();
      continue;
    }
    const std::size_t size = random() % 8 == 0 ? ChunkSize + random() % 70000 : 1 + random() % 300000;
    auto* bytes = static_cast<std::uint8_t*>(heap.Allocate(size));
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(bytes) % TBlockHeap::Alignment, 0u);
    const auto mark = static_cast<std::uint8_t>(step);
    std::memset(bytes, mark, size);
    held.push_back({bytes, size, mark});
  }
  for (const THeld& block : held) {
    ASSERT_TRUE(check(block));
    heap.Free(block.Bytes);
  }
}

// When every block is free again only one chunk is left, at most as large as the largest block.
void ExpectOneChunkLeft(const TBlockHeap& heap) {
#if !QV_ADDRESS_SANITIZER
  EXPECT_GE(heap.ChunkBytes(), ChunkSize);
  EXPECT_LE(heap.ChunkBytes(), ChunkSize + 70000 + TBlockHeap::Alignment);
#else
  (void)heap;
#endif
}

TEST(BlockHeap, BlocksStaySeparateAndChunksGoBackWhenAllIsFree) {
  TBlockHeap heap(ChunkSize);
  ChurnAndCheck(heap, 7, 2000);
  ExpectOneChunkLeft(heap);
  heap.Free(nullptr);
}

TEST(BlockHeap, ThreadsShareOneHeap) {
  TBlockHeap heap(ChunkSize);
  std::vector<std::thread> threads;
  for (unsigned k = 0; k < 4; ++k) threads.emplace_back([&heap, k] { ChurnAndCheck(heap, 100 + k, 600); });
  for (auto& thread : threads) thread.join();
  ExpectOneChunkLeft(heap);
}

#if !QV_ADDRESS_SANITIZER
// Freed neighbours merge into one run that serves a block as large as both; the smallest run
// that fits is taken; a block larger than a chunk gets one of its own; a foreign block is left
// alone.
TEST(BlockHeap, FreedNeighboursMergeAndLargeBlocksTakeAChunkOfTheirOwn) {
  TBlockHeap heap(ChunkSize);
  void* first = heap.Allocate(1000);
  void* second = heap.Allocate(1000);
  void* third = heap.Allocate(1000);
  EXPECT_EQ(heap.ChunkBytes(), ChunkSize);
  heap.Free(first);
  heap.Free(second);
  EXPECT_EQ(heap.Allocate(2048), first);
  heap.Free(third);

  // The smallest free run that holds a block serves it, wherever it lies.
  void* wide = heap.Allocate(4096);
  void* between = heap.Allocate(64);
  void* narrow = heap.Allocate(2048);
  void* after = heap.Allocate(64);
  heap.Free(wide);
  heap.Free(narrow);
  EXPECT_EQ(heap.Allocate(2000), narrow);
  for (void* block : {between, narrow, after}) heap.Free(block);
  EXPECT_EQ(heap.ChunkBytes(), ChunkSize);

  // A chunk all free is kept for the next block; when another one empties, the kept one goes.
  void* large = heap.Allocate(3 * ChunkSize);
  EXPECT_EQ(heap.ChunkBytes(), 4 * ChunkSize);
  heap.Free(large);
  EXPECT_EQ(heap.ChunkBytes(), 4 * ChunkSize);
  EXPECT_EQ(heap.Allocate(2 * ChunkSize), large);
  heap.Free(large);

  int foreign = 0;
  heap.Free(&foreign);
  heap.Free(first);
  EXPECT_EQ(heap.ChunkBytes(), ChunkSize);
}

// Warming takes the pages beyond the blocks up to the reserve, large page by large page, and
// leaves the blocks' bytes alone; when the newest chunk's end is too small, the next chunk is
// mapped and warmed, and the next block that does not fit the old chunk finds it present.
TEST(BlockHeap, WarmingTakesThePagesAheadOfTheBlocksUpToTheReserve) {
  constexpr std::size_t MiB = std::size_t{1} << 20;
  constexpr std::size_t Reserve = 4 * MiB;
  TBlockHeap heap(8 * MiB);
  EXPECT_FALSE(heap.WarmAhead(Reserve));  // no chunk yet
  auto* first = static_cast<std::uint8_t*>(heap.Allocate(MiB));
  std::memset(first, 7, MiB);
  int steps = 0;
  while (heap.WarmAhead(Reserve)) ++steps;
  EXPECT_EQ(steps, 3);  // to 2, 4 and 6 MiB
  EXPECT_EQ(test::PresentBytes(first + MiB, 5 * MiB), 5 * MiB);
  EXPECT_EQ(test::PresentBytes(first + 6 * MiB, 2 * MiB), 0u);
  EXPECT_TRUE(std::all_of(first, first + MiB, [](std::uint8_t b) { return b == 7; }));

  // 7 of the 8 MiB handed out: the rest of the chunk, then a chunk after it up to the reserve.
  void* second = heap.Allocate(6 * MiB);
  steps = 0;
  while (heap.WarmAhead(Reserve)) ++steps;
  EXPECT_EQ(steps, 3);  // the last MiB, then 2 and 4 MiB of the new chunk
  EXPECT_EQ(heap.ChunkBytes(), 16 * MiB);
  void* third = heap.Allocate(3 * MiB);
  EXPECT_EQ(test::PresentBytes(third, 3 * MiB), 3 * MiB);

  for (void* block : {static_cast<void*>(first), second, third}) heap.Free(block);
  EXPECT_EQ(heap.ChunkBytes(), 8 * MiB);

  // The chunk kept all free counts from its start again: a block there leaves its present rest
  // ready, and no chunk is mapped for more.
  void* again = heap.Allocate(2 * MiB);
  steps = 0;
  while (heap.WarmAhead(Reserve)) ++steps;
  EXPECT_EQ(steps, 1);  // from 4 to 6 MiB
  EXPECT_EQ(heap.ChunkBytes(), 8 * MiB);
  heap.Free(again);
}
#endif

}  // namespace
}  // namespace qv
