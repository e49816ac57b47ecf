// HZL compression and decompression beside the test-only transcription of the published LZHUF
// (the classic) and zlib's deflate/inflate at level 6, on the same bytes: 1 MB of listing text
// and the unpacked contents of a generated week of day files, each file on its own as the
// loader sees it. Then unpacking a container the size of a large day file, and decompressing
// and compressing 8 MB of the week's contents in a fresh process of `qvdata hzl-decompress` /
// `hzl-compress` and of the classic as a program (start, read, code, write, end; wall-clock
// time).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <stdexcept>

#include "bench/week_listings.h"
#include "foundation/codecs/compressor.h"
#include "foundation/codecs/lzh.h"
#include "foundation/codecs/tests/lzhuf_reference.h"
#include "foundation/codecs/tests/sample_data.h"
#include "platform/core/process.h"
#include "platform/core/replace_file.h"
#include "platform/core/tests/temp_folder.h"
#include "platform/core/whole_file.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using TInputs = std::vector<Bytes>;

const TInputs& Listing() {
  static const TInputs inputs = [] {
    const std::string text = qv::sample_data::ListingText(1 << 20);
    return TInputs{Bytes(text.begin(), text.end())};
  }();
  return inputs;
}

const TInputs& WeekContents() {
  static const TInputs inputs = [] {
    TInputs contents;
    for (const std::string& name : qv::bench::Week().names) {
      Bytes bytes = qv::ReadWholeFile(qv::bench::Week().DataFolder() + "/" + name);
      qv::TCompressor().UnpackStream(bytes);
      contents.push_back(std::move(bytes));
    }
    return contents;
  }();
  return inputs;
}

std::size_t TotalSize(const TInputs& inputs) {
  std::size_t total = 0;
  for (const auto& input : inputs) total += input.size();
  return total;
}

// Each codec as the same pair of calls: the whole stream of one input, and its bytes back.
struct TCodec {
  Bytes (*encode)(const Bytes& data);
  void (*decode)(const Bytes& stream, std::size_t size, Bytes& out);
};

Bytes HzlEncode(const Bytes& data) {
  Bytes out;
  qv::TLzrw().Compress(data, out);
  return out;
}
void HzlDecode(const Bytes& stream, std::size_t, Bytes& out) {
  out.clear();
  qv::TLzrw().Decompress(stream, out);
}

Bytes ClassicEncode(const Bytes& data) { return qv::lzhuf_reference::Encode(data); }
void ClassicDecode(const Bytes& stream, std::size_t size, Bytes& out) {
  out = qv::lzhuf_reference::Decode(stream, static_cast<std::uint32_t>(size));
}

Bytes ZlibEncode(const Bytes& data) {
  uLongf size = compressBound(data.size());
  Bytes out(size);
  if (compress2(out.data(), &size, data.data(), data.size(), 6) != Z_OK) throw std::runtime_error("deflate");
  out.resize(size);
  return out;
}
void ZlibDecode(const Bytes& stream, std::size_t size, Bytes& out) {
  out.resize(size);
  uLongf written = size;
  if (uncompress(out.data(), &written, stream.data(), stream.size()) != Z_OK) throw std::runtime_error("inflate");
}

constexpr TCodec Hzl{HzlEncode, HzlDecode};
constexpr TCodec Classic{ClassicEncode, ClassicDecode};
constexpr TCodec Zlib{ZlibEncode, ZlibDecode};

void Encode(benchmark::State& state, const TCodec& codec, const TInputs& (*inputs)()) {
  const TInputs& data = inputs();
  std::size_t written = 0;
  for (auto _ : state) {
    written = 0;
    for (const auto& input : data) {
      const Bytes stream = codec.encode(input);
      benchmark::DoNotOptimize(stream.data());
      written += stream.size();
    }
  }
  state.counters["ratio"] = static_cast<double>(written) / static_cast<double>(TotalSize(data));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TotalSize(data)));
}

void Decode(benchmark::State& state, const TCodec& codec, const TInputs& (*inputs)()) {
  const TInputs& data = inputs();
  std::vector<Bytes> streams;
  for (const auto& input : data) streams.push_back(codec.encode(input));
  Bytes out;
  for (auto _ : state) {
    for (std::size_t k = 0; k < streams.size(); ++k) {
      codec.decode(streams[k], data[k].size(), out);
      benchmark::DoNotOptimize(out.data());
    }
  }
  for (std::size_t k = 0; k < streams.size(); ++k) {
    codec.decode(streams[k], data[k].size(), out);
    out.resize(data[k].size());  // the classic may run a match past the end
    if (out != data[k]) state.SkipWithError("decoded bytes differ");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TotalSize(data)));
}

// A 200 KB container file as the data servers send day files: compressed and scrambled.
void UnpackContainer(benchmark::State& state) {
  Bytes file(Listing()[0].begin(), Listing()[0].begin() + 200 * 1024);
  qv::TCompressor().PackStreamLevel(file, qv::TCompressor::ModeCompressedScrambled, 123);
  Bytes stream;
  for (auto _ : state) {
    stream = file;
    qv::TCompressor().UnpackStream(stream);
    benchmark::DoNotOptimize(stream.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * 200 * 1024));
}

// The week's contents, repeated as far as needed, cut at 8 MB and written as they are and as
// one HZL file.
struct TLargeStream {
  static constexpr std::size_t Size = std::size_t{8} << 20;
  qv::TempFolder folder;
  std::string plain = folder.Path() + "/week.txt";
  std::string input = folder.Path() + "/week.hzl";
  Bytes original;
  Bytes encoded;
  TLargeStream() {
    while (original.size() < Size)
      for (const auto& content : WeekContents()) original.insert(original.end(), content.begin(), content.end());
    original.resize(Size);
    encoded = HzlEncode(original);
    if (!qv::ReplaceFile(plain, original).Replaced() || !qv::ReplaceFile(input, encoded).Replaced())
      throw std::runtime_error("cannot write to " + folder.Path());
  }
};

const TLargeStream& LargeStream() {
  static const TLargeStream stream;
  return stream;
}

// One program run per iteration from the file in to a file of its own, which must hold expected.
void Process(benchmark::State& state, const char* program, const char* command, const std::string& in,
             const Bytes& expected) {
  const std::string output = LargeStream().folder.Path() + "/" + command + ".out";
  for (auto _ : state) {
    qv::TProcess process = qv::TProcess::Start(program, {command, in, output});
    if (!process.WaitFor(60000) || process.ExitCode() != 0) {
      state.SkipWithError("the program failed");
      return;
    }
  }
  if (qv::ReadWholeFile(output) != expected) state.SkipWithError("written bytes differ");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TLargeStream::Size));
}

void DecompressProcess(benchmark::State& state, const char* program, const char* command) {
  Process(state, program, command, LargeStream().input, LargeStream().original);
}

void CompressProcess(benchmark::State& state, const char* program, const char* command) {
  Process(state, program, command, LargeStream().plain, LargeStream().encoded);
}

}  // namespace

BENCHMARK_CAPTURE(Encode, Listing_Hzl, Hzl, Listing)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Encode, Listing_Classic, Classic, Listing)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Encode, Listing_Zlib, Zlib, Listing)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, Listing_Hzl, Hzl, Listing)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, Listing_Classic, Classic, Listing)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, Listing_Zlib, Zlib, Listing)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Encode, Week_Hzl, Hzl, WeekContents)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Encode, Week_Classic, Classic, WeekContents)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Encode, Week_Zlib, Zlib, WeekContents)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, Week_Hzl, Hzl, WeekContents)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, Week_Classic, Classic, WeekContents)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, Week_Zlib, Zlib, WeekContents)->Unit(benchmark::kMillisecond);
BENCHMARK(UnpackContainer)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecompressProcess, Qvdata, QV_QVDATA_PATH, "hzl-decompress")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(DecompressProcess, Classic, QV_LZHUF_CLASSIC_PATH, "d")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(CompressProcess, Qvdata, QV_QVDATA_PATH, "hzl-compress")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(CompressProcess, Classic, QV_LZHUF_CLASSIC_PATH, "e")->Unit(benchmark::kMillisecond)->UseRealTime();
