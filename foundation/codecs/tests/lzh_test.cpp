#include "foundation/codecs/lzh.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <limits>
#include <random>
#include <string>
#include <utility>

#include "foundation/codecs/tests/lzhuf_reference.h"
#include "foundation/codecs/tests/sample_data.h"

namespace qv {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Also into a buffer of the caller's, which must get the same stream and the same ratios, with
// the room asked for as its whole size and the bytes behind the stream untouched.
Bytes Compress(const Bytes& data) {
  TLzrw lzrw;
  std::vector<double> ratios;
  lzrw.OnRatio = [&](double ratio) { ratios.push_back(ratio); };
  Bytes out;
  const std::size_t written = lzrw.Compress(data, out);
  EXPECT_EQ(written, out.size());
  const std::vector<double> appendedRatios = std::exchange(ratios, {});
  Bytes buffer(TLzrw::CompressRoom(data.size()), 0xA5);
  const std::size_t size = lzrw.Compress(data, std::span(buffer));
  EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(size)), out);
  EXPECT_EQ(Bytes(buffer.begin() + static_cast<std::ptrdiff_t>(size), buffer.end()), Bytes(buffer.size() - size, 0xA5));
  EXPECT_EQ(ratios, appendedRatios);
  return out;
}

Bytes Decompress(const Bytes& stream) {
  TLzrw lzrw;
  Bytes out;
  lzrw.Decompress(stream, out);
  return out;
}

std::string DecompressError(const Bytes& stream) {
  TLzrw lzrw;
  Bytes out;
  try {
    lzrw.Decompress(stream, out);
  } catch (const ELzrw1Exception& e) {
    EXPECT_THAT(lzrw.Messages(), testing::ElementsAre(e.what()));
    return e.what();
  }
  return "no error";
}

Bytes HzlHeader(std::uint32_t size) {
  return {'!', 'H', 'Z', 'L', static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(size >> 8),
          static_cast<std::uint8_t>(size >> 16), static_cast<std::uint8_t>(size >> 24)};
}

struct TSample {
  const char* name;
  Bytes data;
};

// Shapes that reach every path of the published encoder: inputs shorter than the look-ahead,
// ring wrap-around, full-length matches, equally long matches at several distances, tree
// rebuilds of the Huffman coder and the tail where the look-ahead runs empty.
std::vector<TSample> Samples() {
  constexpr std::size_t F = 60;  // the look-ahead
  std::mt19937 random(20240611);
  auto randomBytes = [&](std::size_t size, int range) {
    Bytes data(size);
    for (auto& b : data) b = static_cast<std::uint8_t>(random() % static_cast<unsigned>(range));
    return data;
  };
  std::vector<TSample> samples;
  for (std::size_t size : {1u, 2u, 3u, 4u, 17u, 58u, 59u, 60u, 61u, 62u, 119u, 120u, 121u})
    samples.push_back({"random", randomBytes(size, 256)});
  samples.push_back({"blanks", Bytes(100, ' ')});
  samples.push_back({"short blanks", Bytes(5, ' ')});
  samples.push_back({"zeros", Bytes(70000, 0)});
  samples.push_back({"one letter", Bytes(4097, 'x')});
  samples.push_back({"small alphabet", randomBytes(50000, 3)});
  samples.push_back({"four letters", randomBytes(9000, 4)});
  samples.push_back({"random 300k", randomBytes(300000, 256)});
  Bytes period;
  for (int k = 0; k < 20000; ++k) period.push_back(static_cast<std::uint8_t>("abcabd"[k % 6]));
  samples.push_back({"period", period});
  // Texts that agree with earlier ones for every length from none to the whole look-ahead, so the
  // tree walk meets its first difference at every byte of a compared word and past it.
  const Bytes base = randomBytes(F + 4, 256);
  Bytes prefixes;
  for (int round = 0; round < 2; ++round) {
    for (std::size_t length = 0; length <= F + 2; ++length) {
      prefixes.insert(prefixes.end(), base.begin(), base.begin() + static_cast<std::ptrdiff_t>(length));
      prefixes.push_back(static_cast<std::uint8_t>(base[length] ^ (round == 0 ? 0x01 : 0x80)));
      const Bytes tail = randomBytes(3, 256);
      prefixes.insert(prefixes.end(), tail.begin(), tail.end());
    }
  }
  samples.push_back({"prefixes of every length", prefixes});
  const std::string text = sample_data::ListingText(200000);
  samples.push_back({"listing", Bytes(text.begin(), text.end())});
  return samples;
}

TEST(Lzh, StreamIsThePublishedEncodersBitsBehindTheHeader) {
  for (const auto& sample : Samples()) {
    SCOPED_TRACE(std::string(sample.name) + " of " + std::to_string(sample.data.size()));
    Bytes expected = HzlHeader(static_cast<std::uint32_t>(sample.data.size()));
    const Bytes bits = lzhuf_reference::Encode(sample.data);
    expected.insert(expected.end(), bits.begin(), bits.end());
    const Bytes stream = Compress(sample.data);
    ASSERT_EQ(stream, expected);
    EXPECT_EQ(Decompress(stream), sample.data);
    EXPECT_EQ(lzhuf_reference::Decode(bits, static_cast<std::uint32_t>(sample.data.size())), sample.data);
  }
}

TEST(Lzh, ThreeBytes) {
  const Bytes stream = Compress({'a', 'b', 'c'});
  EXPECT_EQ(Bytes(stream.begin(), stream.begin() + 8), HzlHeader(3));
  EXPECT_EQ(Decompress(stream), (Bytes{'a', 'b', 'c'}));
}

TEST(Lzh, EmptyInputCannotBeCompressed) {
  TLzrw lzrw;
  Bytes out;
  EXPECT_THROW(
      {
        try {
          lzrw.Compress({}, out);
        } catch (const ELzrw1Exception& e) {
          EXPECT_STREQ(e.what(), "Compressor : Failed to obtain the size of the input stream !");
          throw;
        }
      },
      ELzrw1Exception);
  EXPECT_EQ(lzrw.Messages().size(), 1u);
  Bytes buffer(TLzrw::CompressRoom(0));
  EXPECT_THROW(lzrw.Compress({}, std::span(buffer)), ELzrw1Exception);
  EXPECT_THAT(lzrw.Messages(), testing::ElementsAre("Compressor : Failed to obtain the size of the input stream !"));
}

// Incompressible bytes take the most room, and a buffer short of the room is refused before a
// byte is written.
TEST(Lzh, CompressingIntoTheCallersBuffer) {
  std::mt19937 random(7);
  Bytes noise(100000);
  for (auto& b : noise) b = static_cast<std::uint8_t>(random());
  const Bytes stream = Compress(noise);
  EXPECT_GT(stream.size(), noise.size());
  Bytes small(TLzrw::CompressRoom(noise.size()) - 1, 0xA5);
  EXPECT_THROW(TLzrw().Compress(noise, std::span(small)), std::invalid_argument);
  EXPECT_EQ(small, Bytes(small.size(), 0xA5));
}

// The header keeps the size in 32 bits: a larger input is refused, never stored with a wrapped
// size. The input is a reserved, never touched mapping, so the test costs no memory.
TEST(Lzh, InputBeyondTheSizeFieldIsRefused) {
  const std::size_t size = std::size_t{std::numeric_limits<std::uint32_t>::max()} + 1;
  void* mapping = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  ASSERT_NE(mapping, MAP_FAILED);
  TLzrw lzrw;
  Bytes out{1, 2, 3};
  EXPECT_THROW(lzrw.Compress(std::span(static_cast<const std::uint8_t*>(mapping), size), out), ELzrw1Exception);
  EXPECT_EQ(out, (Bytes{1, 2, 3}));
  munmap(mapping, size);
}

TEST(Lzh, DamagedStreamsRaiseTheirTexts) {
  const Bytes good = Compress(Bytes(1000, 'q'));
  Bytes longer = good;
  longer[4] = 0xFF;  // claims 1000 + 255 bytes more than the bits hold
  longer[5] = 0xFF;
  longer[6] = 0xFF;
  longer[7] = 0xFF;
  const struct {
    const char* name;
    Bytes stream;
    const char* text;
  } cases[] = {
      {"other magic", {'!', 'H', 'Z', 'X', 3, 0, 0, 0}, "Compressor : input stream contains no valid header !"},
      {"empty", {}, "Lzrw : Error reading from input stream !"},
      {"magic cut", {'!', 'H', 'Z'}, "Lzrw : Error reading from input stream !"},
      {"size cut", {'!', 'H', 'Z', 'L', 3, 0}, "Lzrw : Error reading from input stream !"},
      {"four gigabytes from nothing", longer, "Compression: Original and compressed sizes do not match !"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecompressError(c.stream), c.text);
  }
}

TEST(Lzh, RunningDryStopsWithinTheMissingInputAllowance) {
  TLzrw lzrw;
  Bytes out;
  EXPECT_THROW(lzrw.Decompress(HzlHeader(0xFFFFFFFF), out), ELzrw1Exception);
  // Each missing byte gives at most 8 symbols of at most 60 bytes each.
  EXPECT_LE(out.size(), std::size_t{TLZH::MaxMissingInput + 1} * 8 * 60);
}

// A stream cut short decodes as the published decoder would, its end made up from zero bits,
// and says so; the driver refuses it. Cuts of one byte upwards reach the reservoir's refill
// byte by byte at the end of the input.
TEST(Lzh, CutStreamDecodesAsPublishedButIsRefused) {
  const std::string text = sample_data::ListingText(20000);
  const Bytes data(text.begin(), text.end());
  const Bytes bits = lzhuf_reference::Encode(data);
  for (std::size_t cut : {1u, 2u, 7u, 8u, 9u, 40u, 1000u}) {
    SCOPED_TRACE("cut " + std::to_string(cut));
    const Bytes shorter(bits.begin(), bits.end() - static_cast<std::ptrdiff_t>(cut));
    Bytes out(data.size());
    const TLZH::TDecodeResult result = TLZH().Decode(shorter, out);
    EXPECT_TRUE(result.Padded);
    ASSERT_EQ(result.Written, data.size());
    Bytes expected = lzhuf_reference::Decode(shorter, static_cast<std::uint32_t>(data.size()));
    expected.resize(data.size());
    EXPECT_EQ(out, expected);

    Bytes stream = HzlHeader(static_cast<std::uint32_t>(data.size()));
    stream.insert(stream.end(), shorter.begin(), shorter.end());
    EXPECT_EQ(DecompressError(stream), "Lzrw : Input stream ended before the original size was decoded !");
  }
  Bytes out(data.size());
  EXPECT_FALSE(TLZH().Decode(bits, out).Padded);
}

// Bits that no encoder wrote still decode as the published decoder reads them, however the
// symbols they spell reshape the tree: random bytes (long enough for the tree to be rebuilt),
// all ones and sparse bits that lead the walk down one side, and all zeros.
TEST(Lzh, AnyBitsDecodeAsPublished) {
  std::mt19937 random(47);
  Bytes randomBits(60000), sparseBits(20000);
  for (auto& b : randomBits) b = static_cast<std::uint8_t>(random());
  for (auto& b : sparseBits) b = static_cast<std::uint8_t>(random() % 16 == 0 ? 1u << (random() % 8) : 0);
  const struct {
    const char* name;
    Bytes bits;
  } cases[] = {
      {"random", randomBits}, {"ones", Bytes(8000, 0xFF)}, {"sparse", sparseBits}, {"zeros", Bytes(2000, 0)}};
  constexpr std::uint32_t Size = 2'000'000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes out(Size);
    const TLZH::TDecodeResult result = TLZH().Decode(c.bits, out);
    out.resize(result.Written);
    Bytes expected = lzhuf_reference::Decode(c.bits, Size);
    expected.resize(result.Written);
    EXPECT_EQ(out, expected);
  }
}

// Outputs that end exactly at, just before and just after a block of the driver, and a last
// match cut by the original size.
TEST(Lzh, OutputsAtTheBlockEdges) {
  const std::string text = sample_data::ListingText(3 * TLzrw::BlockSize);
  for (std::size_t size : {TLzrw::BlockSize - 1, TLzrw::BlockSize, TLzrw::BlockSize + 1, 2 * TLzrw::BlockSize}) {
    SCOPED_TRACE(size);
    const Bytes data(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_EQ(Decompress(Compress(data)), data);
  }
  const Bytes blanks(200, ' ');
  Bytes stream = Compress(blanks);
  for (std::uint32_t size : {199u, 150u, 61u}) {
    SCOPED_TRACE(size);
    Bytes out(size);
    const Bytes bits(stream.begin() + 8, stream.end());
    EXPECT_EQ(TLZH().Decode(bits, out).Written, size);
    EXPECT_EQ(out, Bytes(size, ' '));
  }
}

// Matches reaching back eight bytes or more are copied a word at a time: every way for the
// last match to end near or at the end of the output, and an output cut inside a match.
TEST(Lzh, MatchesEndingAtTheOutputsEnd) {
  for (std::size_t period : {8u, 11u, 60u}) {
    Bytes pattern;
    for (std::size_t k = 0; k < 400; ++k) pattern.push_back(static_cast<std::uint8_t>('a' + k % period));
    for (std::size_t size = 120; size < 140; ++size) {
      SCOPED_TRACE(std::to_string(period) + " " + std::to_string(size));
      const Bytes data(pattern.begin(), pattern.begin() + static_cast<std::ptrdiff_t>(size));
      const Bytes stream = Compress(data);
      EXPECT_EQ(Decompress(stream), data);
      Bytes cut(size - 5);
      EXPECT_EQ(TLZH().Decode(Bytes(stream.begin() + 8, stream.end()), cut).Written, size - 5);
      EXPECT_EQ(cut, Bytes(data.begin(), data.end() - 5));
    }
  }
}

// A buffer of the caller's: it is asked for the room first, gets exactly the original bytes, is
// never written past the original size (bytes of the buffer beyond it keep their value), and
// fails as the growing output does.
TEST(Lzh, DecompressingIntoTheCallersBuffer) {
  const std::string text = sample_data::ListingText(70000);
  const Bytes listing(text.begin(), text.end());
  Bytes claim = Compress(Bytes(1000, 'q'));
  claim[7] = 0x01;  // 16 MB more than the bits hold
  Bytes cut = Compress(listing);
  cut.resize(cut.size() - 3);
  const struct {
    const char* name;
    Bytes stream;
    std::size_t room;
    const char* error;
  } cases[] = {
      {"listing", Compress(listing), listing.size(), nullptr},
      {"period 8", Compress(Bytes(4099, 'a')), 4099, nullptr},
      {"nothing", HzlHeader(0), 0, nullptr},
      {"claims more", claim, (claim.size() - 8 + TLZH::MaxMissingInput + 1) * 8 * 60,
       "Compression: Original and compressed sizes do not match !"},
      {"cut", cut, listing.size(), "Lzrw : Input stream ended before the original size was decoded !"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TLzrw lzrw;
    ASSERT_EQ(lzrw.DecompressRoom(c.stream), c.room);
    for (std::size_t extra : {0u, 1u, 7u, 16u}) {
      Bytes buffer(c.room + extra, 0xA5);
      if (c.error) {
        EXPECT_THROW(lzrw.Decompress(c.stream, std::span(buffer)), ELzrw1Exception);
        EXPECT_THAT(lzrw.Messages(), testing::ElementsAre(c.error));
        continue;
      }
      ASSERT_EQ(lzrw.Decompress(c.stream, std::span(buffer)), c.room);
      EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(c.room),
                             Decompress(c.stream).begin()));
      EXPECT_EQ(Bytes(buffer.begin() + static_cast<std::ptrdiff_t>(c.room), buffer.end()), Bytes(extra, 0xA5));
    }
  }
  Bytes small(listing.size() - 1);
  EXPECT_THROW(TLzrw().Decompress(Compress(listing), std::span(small)), std::invalid_argument);
  EXPECT_THROW(TLzrw().DecompressRoom(Bytes{'!', 'H', 'Z', 'L', 3}), ELzrw1Exception);
}

TEST(Lzh, ZeroOriginalSizeDecodesToNothing) {
  EXPECT_TRUE(Decompress(HzlHeader(0)).empty());
}

TEST(Lzh, RatioFollowsTheBlocks) {
  const std::string text = sample_data::ListingText(100000);
  const Bytes data(text.begin(), text.end());
  TLzrw lzrw;
  std::vector<double> ratios;
  lzrw.OnRatio = [&](double ratio) { ratios.push_back(ratio); };
  Bytes out;
  const std::size_t written = lzrw.Compress(data, out);
  // One update per input block taken (4), one per full output block handed on, one at the end.
  EXPECT_EQ(ratios.size(), 5u + (written - 9) / TLzrw::BlockSize);
  EXPECT_DOUBLE_EQ(lzrw.Ratio(), static_cast<double>(written) / static_cast<double>(data.size()));
  EXPECT_DOUBLE_EQ(ratios.back(), lzrw.Ratio());
}

}  // namespace
}  // namespace qv
