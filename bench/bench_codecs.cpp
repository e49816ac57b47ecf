// HZL compression and decompression of listing text beside zlib's deflate/inflate at level 6
// on the same bytes, and unpacking a container the size of a large day file.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <stdexcept>

#include "foundation/codecs/compressor.h"
#include "foundation/codecs/lzh.h"
#include "foundation/codecs/tests/sample_data.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

const Bytes& Listing() {
  static const Bytes data = [] {
    const std::string text = qv::sample_data::ListingText(1 << 20);
    return Bytes(text.begin(), text.end());
  }();
  return data;
}

void CountBytes(benchmark::State& state, std::size_t size) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

void HzlCompress(benchmark::State& state) {
  Bytes out;
  for (auto _ : state) {
    out.clear();
    qv::TLzrw().Compress(Listing(), out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["ratio"] = static_cast<double>(out.size()) / static_cast<double>(Listing().size());
  CountBytes(state, Listing().size());
}

void HzlDecompress(benchmark::State& state) {
  Bytes stream;
  qv::TLzrw().Compress(Listing(), stream);
  Bytes out;
  for (auto _ : state) {
    out.clear();
    qv::TLzrw().Decompress(stream, out);
    benchmark::DoNotOptimize(out.data());
  }
  CountBytes(state, Listing().size());
}

Bytes Deflate(const Bytes& data) {
  uLongf size = compressBound(data.size());
  Bytes out(size);
  if (compress2(out.data(), &size, data.data(), data.size(), 6) != Z_OK) throw std::runtime_error("deflate");
  out.resize(size);
  return out;
}

void ZlibDeflate(benchmark::State& state) {
  Bytes out;
  for (auto _ : state) {
    out = Deflate(Listing());
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["ratio"] = static_cast<double>(out.size()) / static_cast<double>(Listing().size());
  CountBytes(state, Listing().size());
}

void ZlibInflate(benchmark::State& state) {
  const Bytes stream = Deflate(Listing());
  Bytes out(Listing().size());
  for (auto _ : state) {
    uLongf size = out.size();
    if (uncompress(out.data(), &size, stream.data(), stream.size()) != Z_OK) state.SkipWithError("inflate");
    benchmark::DoNotOptimize(out.data());
  }
  CountBytes(state, Listing().size());
}

// A 200 KB container file as the data servers send day files: compressed and scrambled.
void UnpackContainer(benchmark::State& state) {
  Bytes file(Listing().begin(), Listing().begin() + 200 * 1024);
  qv::TCompressor().PackStreamLevel(file, qv::TCompressor::ModeCompressedScrambled, 123);
  Bytes stream;
  for (auto _ : state) {
    stream = file;
    qv::TCompressor().UnpackStream(stream);
    benchmark::DoNotOptimize(stream.data());
  }
  CountBytes(state, 200 * 1024);
}

}  // namespace

BENCHMARK(HzlCompress)->Unit(benchmark::kMillisecond);
BENCHMARK(ZlibDeflate)->Unit(benchmark::kMillisecond);
BENCHMARK(HzlDecompress)->Unit(benchmark::kMillisecond);
BENCHMARK(ZlibInflate)->Unit(benchmark::kMillisecond);
BENCHMARK(UnpackContainer)->Unit(benchmark::kMillisecond);
