// Loading a full postal file (500 postal codes, 300 head-ends with line-ups of up to 150
// channels, as qvdata make-postal writes it), and files of four and sixteen times the head-ends:
// the time of TPostals.LoadFromFileBytes, with the bare unpacking of the same file as the
// reference, and the heap the loaded data holds.
#include <malloc.h>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

#include "foundation/codecs/compressor.h"
#include "options/postal/postal_writer.h"
#include "options/postal/postals.h"

namespace {

using namespace qv;

const TPostalBytes& FullFile(int headEnds) {
  static std::map<int, TPostalBytes> files;
  auto [at, made] = files.try_emplace(headEnds);
  if (made) at->second = MakeDemoPostalFile({.Group = 160, .Channels = 150, .HeadEnds = headEnds});
  return at->second;
}

std::size_t HeapInUse() { return mallinfo2().uordblks; }

void BM_UnpackPostalFile(benchmark::State& state) {
  const TPostalBytes& file = FullFile(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TPostalBytes bytes = file;
    TCompressor().UnpackStream(bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["file_KB"] = static_cast<double>(file.size()) / 1024;
}

void BM_LoadFullPostalFile(benchmark::State& state) {
  const TPostalBytes& file = FullFile(static_cast<int>(state.range(0)));
  std::size_t held = 0;
  int entries = 0;
  for (auto _ : state) {
    // The heap figures walk the allocator's free lists: not part of the load. Each load starts
    // on a heap that has given its free pages back, as the program's first load does: else a
    // small file would refill the pages the one before left while a large one, past the
    // allocator's trim threshold, faults all of them in again, and the sizes would not compare.
    state.PauseTiming();
    malloc_trim(0);
    const std::size_t before = HeapInUse();
    state.ResumeTiming();
    auto postals = std::make_unique<TPostals>();
    postals->LoadFromFileBytes(file);
    state.PauseTiming();
    held = HeapInUse() - before;
    entries = 0;
    for (int i = 0; i < postals->HeadEnds.Count(); ++i)
      for (std::uint8_t kind = 1; kind <= LineupKindCount; ++kind) entries += postals->HeadEnds[i].EntryCount(kind);
    // Freeing is not part of the load either.
    postals.reset();
    state.ResumeTiming();
  }
  state.counters["held_KB"] = static_cast<double>(held) / 1024;
  state.counters["entries"] = entries;
  state.counters["file_KB"] = static_cast<double>(file.size()) / 1024;
}

BENCHMARK(BM_UnpackPostalFile)->Arg(300)->Arg(1200)->Arg(4800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFullPostalFile)->Arg(300)->Arg(1200)->Arg(4800)->Unit(benchmark::kMillisecond);

}  // namespace
