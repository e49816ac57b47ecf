// Loading a full postal file (500 postal codes, 300 head-ends with line-ups of up to 150
// channels, as qvdata make-postal writes it): the time of TPostals.LoadFromFileBytes, with the
// bare unpacking of the same file as the reference, and the heap the loaded data holds.
#include <malloc.h>

#include <benchmark/benchmark.h>

#include <vector>

#include "foundation/codecs/compressor.h"
#include "options/postal/postal_writer.h"
#include "options/postal/postals.h"

namespace {

using namespace qv;

const TPostalBytes& FullFile() {
  static const TPostalBytes file = MakeDemoPostalFile({.Group = 160, .Channels = 150, .HeadEnds = 300});
  return file;
}

std::size_t HeapInUse() { return mallinfo2().uordblks; }

void BM_UnpackPostalFile(benchmark::State& state) {
  for (auto _ : state) {
    TPostalBytes bytes = FullFile();
    TCompressor().UnpackStream(bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["file_KB"] = static_cast<double>(FullFile().size()) / 1024;
}

void BM_LoadFullPostalFile(benchmark::State& state) {
  std::size_t held = 0;
  int entries = 0;
  for (auto _ : state) {
    const std::size_t before = HeapInUse();
    TPostals postals;
    postals.LoadFromFileBytes(FullFile());
    held = HeapInUse() - before;
    state.PauseTiming();
    entries = 0;
    for (int i = 0; i < postals.HeadEnds.Count(); ++i)
      for (std::uint8_t kind = 1; kind <= LineupKindCount; ++kind) entries += postals.HeadEnds[i].EntryCount(kind);
    state.ResumeTiming();
  }
  state.counters["held_KB"] = static_cast<double>(held) / 1024;
  state.counters["entries"] = entries;
  state.counters["file_KB"] = static_cast<double>(FullFile().size()) / 1024;
}

BENCHMARK(BM_UnpackPostalFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFullPostalFile)->Unit(benchmark::kMillisecond);

}  // namespace
